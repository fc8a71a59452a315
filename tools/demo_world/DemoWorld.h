#pragma once
// The demo world: one sales agency with a representative and an agent who may log in, and the
// footwear companies it represents, each with a whole catalogue, customers, prices and pictures.
// The same options give the same world, byte for byte. Built once, then read-only: any thread.

#include "tools/demo_world/DemoRecord.h"

#include <QDateTime>
#include <QMap>
#include <QRgb>

// What a picture of the world shows; the pictures are drawn from it on demand.
struct TDemoPicture {
    enum class TKind { Variant, Detail, Marketing, Frame360 };
    TKind Kind = TKind::Variant;
    int Modelo = 0; // the silhouette
    QRgb Cor1 = 0;  // upper
    QRgb Cor2 = 0;  // sole and trim
    QString Texto;  // the code printed on it
    int Angulo = 0; // degrees, for details and 360-degree frames
};

// A video of the world: its bytes are made from the seed on demand (see DemoVideos.h), or, for a
// film that plays, kept whole.
struct TDemoVideo {
    qint64 Tamanho = 0;
    quint64 Semente = 0;
    QString CRC;     // of the whole file
    QByteArray Filme; // the file of a film that plays; empty for seeded bytes
};

// One position of the company's ready stock: a colour variant in one warehouse grouping, with its
// size grid and boxes.
struct TDemoEstoque {
    QString Produto;
    QString Padron; // the variant's text code
    QString DescProd;
    QString DescPad;
    QString Marca; // brand code
    QString DescMarca;
    QString Linha; // line code
    QString Numeracao; // sizes separated by single spaces
    QString Grade;     // quantities of the sizes, same order
    int CodEstoque = 0;
    QString Agrupamento;
    QString Avulso; // "S" loose pairs, "N" boxes
    int Caixas = 0;
};

struct TDemoCompany {
    int Codigo = 0;
    QString Nome;
    QString Chave; // the gateway's company key
    QString CNPJ;
    QString Sigla;
    QString Marca;    // the main brand
    QString Cor;      // "#rrggbb"
    int Download = 1; // 1 JSON tables, 0 the whole database
    // The update document's arrays, in the order the client imports them.
    QList<TDemoTable> Tabelas;
    // The pictures, by "padronizacao/<ref>/<variant>", "detalhe/<code>", "marketing/<id>",
    // "detalhe360/<frame id>".
    QMap<QString, TDemoPicture> Imagens;
    // The videos, by "detalhe/<code>" and "marketing/<id>".
    QMap<QString, TDemoVideo> Videos;
    // The ready stock the gateway offers, about forty sellable variants with pictures.
    QList<TDemoEstoque> Estoque;

    const TDemoTable& Tabela(const QString& key) const;
};

// Somebody who may log in to the central service.
struct TDemoAccount {
    QString CNPJ;  // the tax number typed at log-in
    QString Senha; // the password typed at log-in
    QString Nome;
    int Codigo = 0;        // code in the central service
    QString Tipo;          // "R" representative, "P" agent
    QString CodigoFabrica; // code of the person in every company
    QString Token;
};

struct TDemoWorldOptions {
    quint64 Seed = 20250115;
    int Referencias = 300;
    int VariantesPorReferencia = 5;
    int Clientes = 500;
    // Product and marketing videos of each company, and the bytes of each.
    int Videos = 0;
    int VideosMarketing = 0;
    qint64 TamanhoVideo = 3000000;
    // One short film of a product and one of the marketing material a company, that really play
    // (MJPEG AVI files drawn from the world's pictures).
    bool Filmes = false;
};

// A few references, variants and customers a company: enough to meet every table, quick to build.
TDemoWorldOptions SmallDemoOptions();

class TDemoWorld final {
public:
    explicit TDemoWorld(const TDemoWorldOptions& options = {});

    const TDemoWorldOptions& Options() const { return FOptions; }
    const QList<TDemoAccount>& Contas() const { return FContas; }
    const QList<TDemoCompany>& Empresas() const { return FEmpresas; }
    // nullptr when no company has that key (compared ignoring case).
    const TDemoCompany* Empresa(const QString& chave) const;
    // The account whose tax number and password digest match; nullptr when none does.
    const TDemoAccount* Conta(const QString& cnpj, const QString& senhaMD5) const;
    const TDemoAccount* ContaPorToken(const QString& token) const;
    // When the world's data last changed on the "server".
    QDateTime DataSincronia() const { return FDataSincronia; }
    QString Agencia() const { return FAgencia; }

private:
    TDemoWorldOptions FOptions;
    QString FAgencia;
    QDateTime FDataSincronia;
    QList<TDemoAccount> FContas;
    QList<TDemoCompany> FEmpresas;
};

// The demo log-in: the agency's tax number and this password.
inline constexpr const char* DemoPassword = "demo123";
