#include "tests/sales/VisorFixture.h"

#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/sys/DataFolder.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QDir>
#include <QFile>

void VisorFixture::SetUp() {
    GaleriaFixture::SetUp();
    ImageSize = QPoint(1200, 900);
    FDM->FConfig.FFabricaGateway = "http://127.0.0.1:9/chaveconfig/K1/";
    InserirLinha("L1", "Sandália");
    InserirReferencia("R100", "L1", 2, "Rasteira Verão");
    auto share = std::make_unique<TFakeShare>();
    FShare = share.get();
    DeviceServices::SetShare(std::move(share));
}

void VisorFixture::TearDown() {
    GaleriaFixture::TearDown();
    DeviceServices::SetShare(nullptr);
}

QByteArray VisorFixture::FiguraGrande(const QColor& cor) {
    return FiguraPNG(cor, {1200, 900});
}

void VisorFixture::InserirDetalhe(int codigo, const QString& tipo, const QString& descricao,
                                  const QByteArray& imagem, const QString& extensao, bool todas) {
    Banco().ExecSQL("INSERT INTO padronizacaodetalhe (codigo, padronizacao, referencia, tipo, extensao, descricao, "
                    "todaspadronizacoes, institucional, imagem, thumb) VALUES (:codigo, 1, 'R100', :tipo, "
                    ":extensao, :descricao, :todas, 0, :imagem, :thumb)",
                    {{"codigo", codigo},
                     {"tipo", tipo},
                     {"extensao", extensao},
                     {"descricao", descricao},
                     {"todas", todas ? 1 : 0},
                     {"imagem", imagem},
                     {"thumb", imagem.isEmpty() ? QByteArray() : FiguraPNG(Qt::darkCyan)}});
}

void VisorFixture::InserirInfo(int codigo, int detalhe, const QVariant& posx, const QVariant& posy) {
    Banco().ExecSQL("INSERT INTO padronizacaodetalheinfo (codigo, cor, cor_caixa, cor_font, caixa_largura, "
                    "caixa_altura, tamanho, detalhe, posx, posy, texto, titulo, alinhamento, font_size) VALUES "
                    "(:codigo, 12595755, 16777215, 3355443, 260, 90, 24, :detalhe, :posx, :posy, "
                    "'Palmilha anatômica.', 'Conforto', 0, 14)",
                    {{"codigo", codigo}, {"detalhe", detalhe}, {"posx", posx}, {"posy", posy}});
}

void VisorFixture::Inserir360(int detalhe, int quadros) {
    for (int coluna = 1; coluna <= quadros; ++coluna)
        Banco().ExecSQL("INSERT INTO detalhe360 (id, detalhe, linha, coluna, imagem) VALUES (:id, :detalhe, 1, "
                        ":coluna, :imagem)",
                        {{"id", detalhe * 100 + coluna},
                         {"detalhe", detalhe},
                         {"coluna", coluna},
                         {"imagem", FiguraPNG(QColor::fromHsv(coluna * 10 % 360, 200, 220), {400, 300})}});
}

void VisorFixture::InserirMarketing(int codigo, const QString& tipo, const QString& descricao,
                                    const QByteArray& imagem, const QString& extensao) {
    Banco().ExecSQL("INSERT INTO marketing (codigo, tipo, extensao, descricao, imagem, thumb) VALUES (:codigo, "
                    ":tipo, :extensao, :descricao, :imagem, :thumb)",
                    {{"codigo", codigo},
                     {"tipo", tipo},
                     {"extensao", extensao},
                     {"descricao", descricao},
                     {"imagem", imagem},
                     {"thumb", imagem.isEmpty() ? QByteArray() : FiguraPNG(Qt::darkMagenta)}});
}

QString VisorFixture::CriarVideo(const QString& prefixo, int codigo, const QString& extensao) {
    const QString pasta = DataFolder::Videos() + "K1/";
    QDir().mkpath(pasta);
    const QString arquivo = pasta + prefixo + QString::number(codigo) + extensao;
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write("RIFF....AVI ");
    return arquivo;
}

void VisorFixture::Fotografar(QWidget& tela, const QString& nome, const QStringList& textos,
                              const QList<const TControl*>& preenchidos) {
    QApplication::processEvents();
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage foto = RenderAt(tela, ratio);
        EXPECT_FALSE(foto.isNull());
        EXPECT_EQ(ScreenFaults(tela, foto, textos, preenchidos).join("\n").toStdString(), "")
            << nome.toStdString() << " " << ratio;
        EXPECT_TRUE(KeepShot(foto, QString("%1@%2x.png").arg(nome).arg(ratio)));
    }
}
