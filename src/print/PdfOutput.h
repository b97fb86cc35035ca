#pragma once

#include <QString>

class PageStore;
class PicturePool;

// Writes pages of the store as a PDF with A4 pages, through the same renderer the preview and the
// printer use. Throws KorvaError when the file cannot be written.
void writePdf(const QString& fileName, const PageStore& store, const PicturePool& pictures, int firstPage,
              int lastPage, const QString& pageCountText);
