/*
 * Checks MD5 and CRC-32 against known digests, then checks that the CRC-32 of a device agrees with
 * that of the same bytes in memory.
 */
#include "platform/sys/Checksum.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(Checksum, MD5IsLowerCaseHex) {
    EXPECT_EQ(Checksum::MD5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Checksum::MD5Hex("123456"), "e10adc3949ba59abbe56e057f20f883e");
}

TEST(Checksum, CRC32IsEightLowerCaseHexDigits) {
    EXPECT_EQ(Checksum::CRC32Hex({}), "00000000");
    EXPECT_EQ(Checksum::CRC32Hex("123456789"), "cbf43926");
    // Leading zeros are kept.
    EXPECT_EQ(Checksum::CRC32Hex(QByteArray("\x00", 1)), "d202ef8d");
}

TEST(Checksum, CRC32OfADeviceReadsWhatIsLeftInBlocks) {
    QByteArray bytes(3 << 20, '\0');
    // The added i / 4096 shifts the pattern at each 4096-byte step: byte 0 is 0 but byte 4096 is
    // 1, so neighbouring steps differ.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(Checksum::CRC32Hex(buffer), Checksum::CRC32Hex(bytes));
    // The first checksum consumed the buffer, so the position is set again, leaving only the last
    // nine bytes to read.
    ASSERT_TRUE(buffer.seek(bytes.size() - 9));
    EXPECT_EQ(Checksum::CRC32Hex(buffer), Checksum::CRC32Hex(bytes.right(9)));
}
