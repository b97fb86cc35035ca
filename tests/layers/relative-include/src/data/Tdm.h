#include "../print/PageStore.h"
