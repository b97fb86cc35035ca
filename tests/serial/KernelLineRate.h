#pragma once

#include <QtGlobal>

// The output rate of a terminal as the kernel's termios2 interface reports it (TCGETS2), read here
// independently of the component under test; 0 when the call fails.
quint32 kernelOutputRate(int fd);
