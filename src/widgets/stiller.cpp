#include "widgets/stiller.h"
