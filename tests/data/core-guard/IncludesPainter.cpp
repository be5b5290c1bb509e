// A core source that draws.
#include <QPainter>
