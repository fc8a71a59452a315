/*
 * Checks percent-encoding of single texts and of whole field lists, in both directions, with
 * QUrlQuery as an independent decoder.
 */
#include "platform/net/UrlEncoding.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using UrlEncoding::TFields;

// Text outside ASCII is escaped byte by byte in UTF-8, so "ç" becomes %C3%A7. A blank becomes %20,
// and a literal plus becomes %2B so that it can't be read back as a blank.
TEST(UrlEncoding, EncodesEveryReservedCharacterOfANameOrValue) {
    EXPECT_EQ(UrlEncoding::Encode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(UrlEncoding::Encode("a b&c=d+e#f?g/h%"), "a%20b%26c%3Dd%2Be%23f%3Fg%2Fh%25");
    EXPECT_EQ(UrlEncoding::Encode("Ação"), "A%C3%A7%C3%A3o");
}

TEST(UrlEncoding, AValueCannotAddOrChangeAParameter) {
    const TFields fields{{"cnpj", "1&senha=x"}, {"obs", "a=b+c #d"}, {"vazio", ""}};
    const QString body = UrlEncoding::EncodeFields(fields);
    EXPECT_EQ(body, "cnpj=1%26senha%3Dx&obs=a%3Db%2Bc%20%23d&vazio=");
    EXPECT_EQ(UrlEncoding::DecodeFields(body), fields);
    EXPECT_EQ(UrlEncoding::DecodeFields("?" + body), fields);

    // An ordinary decoder reads the same pairs back.
    const QUrlQuery query(body);
    EXPECT_EQ(query.queryItemValue("cnpj", QUrl::FullyDecoded), "1&senha=x");
    EXPECT_EQ(query.queryItemValue("obs", QUrl::FullyDecoded), "a=b+c #d");
    EXPECT_EQ(query.queryItems().size(), 3);
}

// A field without "=" decodes to an empty value, and "%zz", which is not hexadecimal, stays as
// written.
TEST(UrlEncoding, DecodesFormBlanksAndLeavesBrokenEscapes) {
    EXPECT_EQ(UrlEncoding::Decode("a+b%20c"), "a b c");
    EXPECT_EQ(UrlEncoding::DecodeFields("so&x=%zz"), (TFields{{"so", ""}, {"x", "%zz"}}));
}
