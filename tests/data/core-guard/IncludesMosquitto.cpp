// A core source that talks to a broker itself.
#include <mosquitto.h>
