#include "platform/sys/Checksum.h"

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
