#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The readers under test take file names: each input is written to a file in a folder of its own
// that lives as long as the fuzzer runs.
namespace FuzzFile {

// The folder, created on first use.
QString folder();
// Writes the input to `name` in the folder and returns its path.
QString write(const QString& name, const uint8_t* data, size_t size);

} // namespace FuzzFile
