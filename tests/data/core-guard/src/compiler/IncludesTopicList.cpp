// The compiler reaching into the topic room it serves.
#include "mqtt/TopicList.h"
