/*
 * Divides the printable size by the page size in units; for example, 4724 pixels across a portrait
 * page gives 4724 / 695 ≈ 6.80.
 */
#include "PrintScale.h"

PrintScale PrintScale::forPrintable(const QSize& printable, bool landscape)
{
    const double width = landscape ? 983 : 695;
    const double height = landscape ? 695 : 983;
    return {printable.width() / width, printable.height() / height};
}
