#include "data/Tdm.h"
