#pragma once
// The files of the picture and video export: which variants, details and marketing rows a set of
// keys stands for, the names and folders they are written under, and the writing itself, which
// reads the company database through a connection of its own. Any thread (one call, one thread).

#include <QString>
#include <QStringList>
#include <functional>

// What one export writes.
struct TPedidoExportacao {
    QString Tipo;              // "R" the catalogue's references, "M" the marketing material
    bool Detalhes = false;     // "R": the variants' details too
    QString Banco;             // the company database file
    QString ChaveEmpresa;      // the company key, naming the folders
    QString Agrupar = "-1";    // the grouping rule of product codes
    bool ApenasPersonalizadas = false;
    QStringList Chaves;        // the marked keys, in list order: reference (group) codes or marketing codes
    QString SqlDetalhes;       // the details of :REFERENCIA and :PADRON, ordered with the rotations last
    QString SqlMarketing;      // the marketing row of :codigo
};

struct TResultadoExportacao {
    QString Pasta;   // where the files went, with its trailing "/"
    int Arquivos = 0; // files written
    QString Erro;    // what stopped the export; empty when it ran to the end
};

// Writes the files of the request under <data folder>/Imgs/<key>/Produtos or /Marketing (created
// when missing; existing files replaced). A marketing video that cannot be copied is told through
// `videoFaltando` with the path it was looked for at, and the export goes on; a detail video that
// cannot be copied is skipped. An error stops it: the result says which, and the files written stay.
TResultadoExportacao ExportarArquivos(const TPedidoExportacao& pedido,
                                      const std::function<void(const QString& caminho)>& videoFaltando = {});

// The variants of a key to export (produto, padroniz, descricao, imagem, personalizavel), with the
// key as :chave and a separator rule as :agrupador.
QString SqlPadExportacao(const QString& agrupar, bool apenasPersonalizadas);

// Server text made fit for a file name: path separators, the characters ':', '*', '?', '"', '<', '>',
// '|' and control characters become "_", and leading dots are dropped.
QString NomeArquivoSeguro(const QString& texto);
