#include "third/c.h"
