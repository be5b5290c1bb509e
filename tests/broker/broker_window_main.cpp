#include "BrokerAddresses.h"
#include "support/WindowTestMain.h"

// The window walks press Start on brokers the test data names (broker.plant, 10.1.2.3): nothing
// may leave this machine.
int main(int argc, char** argv)
{
    BrokerAddresses::restrictToLoopback();
    return runWindowTests(argc, argv);
}
