#pragma once
// bzip2 streams through libbz2: decompression of the older backups (and compression, for
// making such files), one buffer at a time between two Qt devices.
//
// Decompression reads the source from its beginning and writes into the destination at its
// current position, until the end of the first bzip2 stream; bytes after it are left alone.
// An empty source gives nothing. Data that are not bzip2, a damaged stream and a stream cut
// short all end with Bzip2Error; the destination then holds what was written before.

#include <QtGlobal>

#include <functional>
#include <stdexcept>
#include <string>

class QIODevice;

namespace rr::controls {

// The library's result codes, plus Unknown (5) for any code it does not document.
enum class Bzip2Result {
    Ok = 0, RunOk = 1, FlushOk = 2, FinishOk = 3, StreamEnd = 4, Unknown = 5,
    SequenceError = -1, ParamError = -2, MemError = -3, DataError = -4, DataErrorMagic = -5,
    IoError = -6, UnexpectedEof = -7, OutbuffFull = -8,
};

Bzip2Result bzip2ResultOf(int code);
// "BZ_DATA_ERROR" and so on.
const char* bzip2ResultName(Bzip2Result r);

class Bzip2Error : public std::runtime_error {
public:
    Bzip2Error(Bzip2Result result, const std::string& message) : std::runtime_error(message), result_(result) {}
    Bzip2Result result() const { return result_; }

private:
    Bzip2Result result_;
};

struct Bzip2Options {
    int bufferBytes = 32 * 1024;   // each of the two work buffers
    int blockSize = 1;             // compression: 1 to 9, in units of 100000 bytes
    // Called before each buffer is read, with the source position and size.
    std::function<void(qint64 position, qint64 size)> progress;
    // Called after each library call (the window lets the application paint).
    std::function<void()> afterCall;
};

// Throws Bzip2Error.
void bzip2Decompress(QIODevice& source, QIODevice& destination, const Bzip2Options& options = {});
void bzip2Compress(QIODevice& source, QIODevice& destination, const Bzip2Options& options = {});

} // namespace rr::controls
