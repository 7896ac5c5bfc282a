// bzip2 streams: round trips through our compression and decompression and through the
// bzip2 program, streams far larger than the buffers, bytes after the stream, and damaged
// or foreign data refused with a clear error.

#include "controls/Bzip2Stream.h"
#include "controls/Tbzip2.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <random>

using namespace rr::controls;

namespace {

QByteArray compressed(const QByteArray& plain, int blockSize = 1, int bufferBytes = 32 * 1024)
{
    QByteArray in = plain, out;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    Bzip2Options o;
    o.blockSize = blockSize;
    o.bufferBytes = bufferBytes;
    bzip2Compress(src, dst, o);
    return out;
}

QByteArray decompressed(const QByteArray& packed, int bufferBytes = 32 * 1024)
{
    QByteArray in = packed, out;
    QBuffer src(&in), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    Bzip2Options o;
    o.bufferBytes = bufferBytes;
    bzip2Decompress(src, dst, o);
    return out;
}

QByteArray randomBytes(int n, unsigned seed)
{
    std::mt19937 g(seed);
    QByteArray b(n, '\0');
    for (auto& c : b) c = char(g());
    return b;
}

// A dump-like text: many similar lines.
QByteArray dumpText(int lines)
{
    QByteArray b;
    for (int i = 0; i < lines; ++i) b += "INSERT INTO personal VALUES (" + QByteArray::number(i) + ", 'Popescu', 'Ion');\n";
    return b;
}

struct Sample {
    const char* name;
    QByteArray data;
};

std::vector<Sample> samples()
{
    return {
        {"empty", {}},
        {"one byte", "x"},
        {"text with zero bytes", QByteArray("a\0b\0\0c\n", 7)},
        {"dump text", dumpText(20000)},
        {"random", randomBytes(300000, 7)},
        // Decodes to thousands of times the buffer size.
        {"long run", QByteArray(5 * 1024 * 1024, 'a')},
    };
}

Bzip2Result failureOf(const QByteArray& packed)
{
    try {
        decompressed(packed);
    } catch (const Bzip2Error& e) {
        EXPECT_NE(std::string(e.what()).find(bzip2ResultName(e.result())), std::string::npos) << e.what();
        return e.result();
    }
    return Bzip2Result::Ok;
}

} // namespace

TEST(Bzip2, RoundTripKeepsEveryByte)
{
    for (const auto& s : samples())
        for (int buffer : {1024, 32 * 1024})
            for (int block : {1, 9}) EXPECT_EQ(decompressed(compressed(s.data, block, buffer), buffer), s.data) << s.name;
}

TEST(Bzip2, StreamsOfTheBzip2ProgramAndOursAreTheSameFormat)
{
    const QString tool = QStandardPaths::findExecutable("bzip2");
    if (tool.isEmpty()) GTEST_SKIP() << "the bzip2 program is not installed";
    for (const auto& s : samples()) {
        QProcess pack;
        pack.start(tool, {"-c", "-9"});
        pack.write(s.data);
        pack.closeWriteChannel();
        ASSERT_TRUE(pack.waitForFinished(-1));
        EXPECT_EQ(decompressed(pack.readAllStandardOutput(), 1024), s.data) << s.name;

        QProcess unpack;
        unpack.start(tool, {"-d", "-c"});
        unpack.write(compressed(s.data, 9));
        unpack.closeWriteChannel();
        ASSERT_TRUE(unpack.waitForFinished(-1));
        EXPECT_EQ(unpack.exitCode(), 0) << s.name;
        EXPECT_EQ(unpack.readAllStandardOutput(), s.data) << s.name;
    }
}

TEST(Bzip2, BytesAfterTheStreamAreLeftAlone)
{
    const QByteArray plain = dumpText(100);
    EXPECT_EQ(decompressed(compressed(plain) + "trailing garbage" + compressed("second")), plain);
}

TEST(Bzip2, AnEmptySourceGivesNothing) { EXPECT_TRUE(decompressed({}).isEmpty()); }

TEST(Bzip2, DamagedOrForeignDataAreRefused)
{
    const QByteArray good = compressed(randomBytes(200000, 3));
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    QByteArray badHeader = good;
    badHeader[3] = '0';   // block size digit out of range
    struct Case {
        const char* name;
        QByteArray data;
        Bzip2Result result;
    } cases[] = {
        {"not bzip2", "PGDMP custom dump", Bzip2Result::DataErrorMagic},
        {"a byte damaged", flipped, Bzip2Result::DataError},
        {"cut short", good.left(good.size() / 2), Bzip2Result::UnexpectedEof},
        {"only the header", good.left(4), Bzip2Result::UnexpectedEof},
        {"header of another block size", badHeader, Bzip2Result::DataErrorMagic},
    };
    for (const auto& c : cases) EXPECT_EQ(failureOf(c.data), c.result) << c.name;
}

TEST(Tbzip2, PropertiesOutsideTheirRangeAreIgnored)
{
    rr::test::app();
    Tbzip2 z;
    struct Case {
        int value;
        int bufferAfter, blockAfter;
    } cases[] = {{0, 32, 1}, {5000, 32, 1}, {10, 10, 1}, {9, 9, 9}, {4096, 4096, 9}, {-1, 4096, 9}};
    for (const auto& c : cases) {
        z.SetBufferSize(c.value);
        z.SetBlockSize(c.value);
        EXPECT_EQ(z.BufferSize(), c.bufferAfter) << c.value;
        EXPECT_EQ(z.BlockSize(), c.blockAfter) << c.value;
    }
}

TEST(Tbzip2, DecompressShowsItsWindowAndWritesAtTheDestinationsPosition)
{
    rr::test::app();
    QWidget form;
    auto* z = new Tbzip2(&form);
    z->SetBufferSize(1);
    z->SetCuloare(QColor(200, 220, 255));
    const QByteArray plain = dumpText(5000);
    QByteArray packed = compressed(plain), out = "HEAD";
    QBuffer src(&packed), dst(&out);
    src.open(QIODevice::ReadOnly);
    src.seek(packed.size());   // read from the beginning whatever the position
    dst.open(QIODevice::ReadWrite);
    dst.seek(4);
    z->Decompress(src, dst);
    EXPECT_EQ(out, "HEAD" + plain);
    ASSERT_TRUE(z->forma());
    EXPECT_TRUE(z->forma()->isVisible());
    EXPECT_EQ(z->lb()->text(), "Asteptati se decomprima ......");
    EXPECT_EQ(z->forma()->width(), 500);
    QPointer<QWidget> window = z->forma();
    delete z;
    EXPECT_TRUE(window.isNull());

    Tbzip2 bad(&form);
    QByteArray junk = "not a backup", sink;
    QBuffer j(&junk), s(&sink);
    j.open(QIODevice::ReadOnly);
    s.open(QIODevice::WriteOnly);
    EXPECT_THROW(bad.Decompress(j, s), Bzip2Error);
}
