/*
 * Every window test program starts here, through runWindowTests.
 */
#include "support/WindowTestMain.h"

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
