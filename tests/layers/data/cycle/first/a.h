#include "second/b.h"
