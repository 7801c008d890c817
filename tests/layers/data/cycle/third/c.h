#include "first/a.h"
