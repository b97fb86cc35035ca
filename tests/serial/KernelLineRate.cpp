#include "KernelLineRate.h"

// The kernel's own structures; the C library's <termios.h> must stay out of this file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

quint32 kernelOutputRate(int fd)
{
    termios2 line{};
    return ioctl(fd, TCGETS2, &line) == 0 ? line.c_ospeed : 0;
}
