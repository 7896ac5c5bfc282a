#include "controls/Bzip2Stream.h"

#include <QIODevice>

#include <bzlib.h>

#include <memory>
#include <vector>

namespace rr::controls {

Bzip2Result bzip2ResultOf(int code)
{
    if ((code >= 0 && code <= 4) || (code <= -1 && code >= -8)) return Bzip2Result(code);
    return Bzip2Result::Unknown;
}

const char* bzip2ResultName(Bzip2Result r)
{
    switch (r) {
    case Bzip2Result::Ok: return "BZ_OK";
    case Bzip2Result::RunOk: return "BZ_RUN_OK";
    case Bzip2Result::FlushOk: return "BZ_FLUSH_OK";
    case Bzip2Result::FinishOk: return "BZ_FINISH_OK";
    case Bzip2Result::StreamEnd: return "BZ_STREAM_END";
    case Bzip2Result::Unknown: return "BZ_UNKNOWN";
    case Bzip2Result::SequenceError: return "BZ_SEQUENCE_ERROR";
    case Bzip2Result::ParamError: return "BZ_PARAM_ERROR";
    case Bzip2Result::MemError: return "BZ_MEM_ERROR";
    case Bzip2Result::DataError: return "BZ_DATA_ERROR";
    case Bzip2Result::DataErrorMagic: return "BZ_DATA_ERROR_MAGIC";
    case Bzip2Result::IoError: return "BZ_IO_ERROR";
    case Bzip2Result::UnexpectedEof: return "BZ_UNEXPECTED_EOF";
    case Bzip2Result::OutbuffFull: return "BZ_OUTBUFF_FULL";
    }
    return "BZ_UNKNOWN";
}

namespace {

[[noreturn]] void fail(Bzip2Result r)
{
    std::string what;
    switch (r) {
    case Bzip2Result::DataErrorMagic: what = "Datele nu sunt comprimate bzip2"; break;
    case Bzip2Result::DataError: what = "Datele comprimate bzip2 sunt deteriorate"; break;
    case Bzip2Result::UnexpectedEof: what = "Datele comprimate bzip2 se termina inainte de sfarsitul fluxului"; break;
    case Bzip2Result::IoError: what = "Eroare de citire sau scriere"; break;
    case Bzip2Result::MemError: what = "Memorie insuficienta"; break;
    default: what = "Eroare bzip2"; break;
    }
    throw Bzip2Error(r, what + " (" + bzip2ResultName(r) + ", cod " + std::to_string(int(r)) + ")");
}

void check(int code)
{
    if (code < 0) fail(bzip2ResultOf(code));
}

void writeAll(QIODevice& dst, const char* data, qint64 n)
{
    while (n > 0) {
        const qint64 w = dst.write(data, n);
        if (w <= 0) fail(Bzip2Result::IoError);
        data += w;
        n -= w;
    }
}

int bufferSize(const Bzip2Options& o) { return o.bufferBytes > 0 ? o.bufferBytes : 32 * 1024; }

} // namespace

void bzip2Decompress(QIODevice& source, QIODevice& destination, const Bzip2Options& options)
{
    const int size = bufferSize(options);
    std::vector<char> in(static_cast<size_t>(size)), out(static_cast<size_t>(size));
    if (!source.isSequential() && !source.seek(0)) fail(Bzip2Result::IoError);
    const qint64 total = source.isSequential() ? -1 : source.size();
    if (total == 0) return;

    bz_stream s{};
    check(BZ2_bzDecompressInit(&s, 0, 0));
    struct End {
        bz_stream& s;
        ~End() { BZ2_bzDecompressEnd(&s); }
    } end{s};

    bool sourceDone = false;
    for (;;) {
        if (s.avail_in == 0 && !sourceDone) {
            if (options.progress) options.progress(source.pos(), total);
            const qint64 n = source.read(in.data(), size);
            if (n < 0) fail(Bzip2Result::IoError);
            if (n == 0) sourceDone = true;
            s.next_in = in.data();
            s.avail_in = unsigned(n);
        }
        // The library may hold decoded data after it has taken all input: it is called
        // again until it reports the end of the stream.
        s.next_out = out.data();
        s.avail_out = unsigned(size);
        const int rc = BZ2_bzDecompress(&s);
        const qint64 produced = size - qint64(s.avail_out);
        if (options.afterCall) options.afterCall();
        check(rc);
        writeAll(destination, out.data(), produced);
        if (rc == BZ_STREAM_END) return;
        if (sourceDone && s.avail_in == 0 && produced == 0) fail(Bzip2Result::UnexpectedEof);
    }
}

void bzip2Compress(QIODevice& source, QIODevice& destination, const Bzip2Options& options)
{
    const int size = bufferSize(options);
    const int block = options.blockSize >= 1 && options.blockSize <= 9 ? options.blockSize : 1;
    std::vector<char> in(static_cast<size_t>(size)), out(static_cast<size_t>(size));
    if (!source.isSequential() && !source.seek(0)) fail(Bzip2Result::IoError);
    const qint64 total = source.isSequential() ? -1 : source.size();

    bz_stream s{};
    check(BZ2_bzCompressInit(&s, block, 0, 0));
    struct End {
        bz_stream& s;
        ~End() { BZ2_bzCompressEnd(&s); }
    } end{s};

    for (;;) {
        if (options.progress) options.progress(source.pos(), total);
        const qint64 n = source.read(in.data(), size);
        if (n < 0) fail(Bzip2Result::IoError);
        if (n == 0) break;
        s.next_in = in.data();
        s.avail_in = unsigned(n);
        while (s.avail_in > 0) {
            s.next_out = out.data();
            s.avail_out = unsigned(size);
            const int rc = BZ2_bzCompress(&s, BZ_RUN);
            if (options.afterCall) options.afterCall();
            check(rc);
            writeAll(destination, out.data(), size - qint64(s.avail_out));
        }
    }
    // The end of the stream may take more than one buffer: finish until the library says so.
    for (;;) {
        s.next_out = out.data();
        s.avail_out = unsigned(size);
        const int rc = BZ2_bzCompress(&s, BZ_FINISH);
        if (options.afterCall) options.afterCall();
        check(rc);
        writeAll(destination, out.data(), size - qint64(s.avail_out));
        if (rc == BZ_STREAM_END) return;
    }
}

} // namespace rr::controls
