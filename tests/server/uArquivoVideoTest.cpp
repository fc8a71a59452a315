/*
 * Checks which company keys, codes and extensions are turned into video paths and which are
 * refused with an empty string.
 */
#include "server/uArquivoVideo.h"

#include "platform/sys/DataFolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ArquivoVideo, OnlyAPlainCompanyKeyNamesAFolderInsideTheVideosFolder) {
    const QString pasta = ArquivoVideo::Pasta("EMPRESA_1.a-b");
    EXPECT_EQ(pasta, DataFolder::Videos() + "EMPRESA_1.a-b/");
    // The test never creates the folder itself, so Pasta has to do it.
    EXPECT_TRUE(QDir(pasta).exists());
    for (const char* chave : {"", "..", ".oculta", "../fora", "a/b", "a\\b", "a b", "/raiz"})
        EXPECT_TRUE(ArquivoVideo::Pasta(chave).isEmpty()) << chave;
    // The refused keys must leave nothing behind either: the one accepted key is the only entry
    // allowed in the videos folder.
    EXPECT_TRUE(QDir(DataFolder::Videos()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot) ==
                QStringList{"EMPRESA_1.a-b"});
}

TEST(ArquivoVideo, AFileIsDigitsForTheCodeAndAShortExtensionWithItsDot) {
    const QString pasta = ArquivoVideo::Pasta("K1");
    // Leading zeros and the case of the extension are kept, and a missing extension becomes .avi.
    // The nine letters of .abcdefghi are too many.
    const struct {
        const char* Codigo;
        const char* Extensao;
        const char* Nome; // empty: refused
    } casos[] = {
        {"12", ".mp4", "det12.mp4"},
        {"12", "", "det12.avi"},
        {"007", ".MOV", "det007.MOV"},
        {"12", "mp4", ""},
        {"12", ".mp4/../x", ""},
        {"12", ".m p4", ""},
        {"12", ".abcdefghi", ""},
        {"../12", ".mp4", ""},
        {"1.5", ".mp4", ""},
        {"", ".mp4", ""},
        {"-3", ".mp4", ""},
    };
    for (const auto& caso : casos) {
        const QString arquivo = ArquivoVideo::Arquivo(pasta, "det", caso.Codigo, caso.Extensao);
        EXPECT_EQ(arquivo, *caso.Nome ? pasta + caso.Nome : QString()) << caso.Codigo << " " << caso.Extensao;
    }
    // A refused key yields an empty folder, and that refusal must carry on to the file name.
    EXPECT_TRUE(ArquivoVideo::Arquivo({}, "det", "12", ".mp4").isEmpty());
}
