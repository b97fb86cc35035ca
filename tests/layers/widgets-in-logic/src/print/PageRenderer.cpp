#include "core/ui/WindowBranding.h"
