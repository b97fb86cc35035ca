#pragma once

#include <QString>

class PageStore;
class PicturePool;

// Writes pages of the store as a PDF with A4 pages, through the same renderer the preview and the
// printer use. The file is replaced only by a complete document (AtomicFile); throws KorvaError
// naming the file and the reason when it cannot be written, and the old file is then unchanged.
void writePdf(const QString& fileName, const PageStore& store, const PicturePool& pictures, int firstPage,
              int lastPage, const QString& pageCountText);
