// A core source as it should be.
#include <QString>
