#pragma once
// The state shared by the parts of the generator while one company is built. Generator thread only.

#include "tools/demo_world/DemoRandom.h"
#include "tools/demo_world/DemoWorld.h"

#include <QMap>

struct TDemoBuilder {
    TDemoRandom Random;
    const TDemoWorldOptions& Options;
    TDemoCompany& Empresa;
    const QList<TDemoAccount>& Contas;
    QDate Hoje;

    // Filled by the catalogue, read by prices and ranking.
    struct TVariante {
        QString Referencia;
        QString Codigo;
        int Id = 0;
        QString Cor;
    };
    QStringList Referencias;
    QString Marca(const QString& referencia) const { return FMarcas.value(referencia); }
    QList<TVariante> Variantes;
    QStringList Clientes; // server codes
    QMap<QString, QString> FMarcas;

    void Tabela(const QString& key, const QString& table, QList<TDemoRecord> records) {
        FTabelas.insert(key, TDemoTable{key, table, std::move(records)});
    }
    QMap<QString, TDemoTable> FTabelas;
};

// The company whose settings and catalogue show every part of the order item editor: the first
// references have a box of two assortments and a personalisable variant.
constexpr char DemoSiglaEditorCompleto[] = "AU";

// Each fills its tables into the builder.
void GerarCadastros(TDemoBuilder& b);
void GerarClientes(TDemoBuilder& b);
void GerarCatalogo(TDemoBuilder& b);
void GerarPrecos(TDemoBuilder& b);
// Reads the catalogue's tables; draws from a stream of its own, so the rest of the world is unchanged.
void GerarEstoque(TDemoBuilder& b, quint64 semente);

// Code of the region of a city's region letters ("S" is "1", ...).
QString RegiaoCodigo(const char* sigla);
// A person's made-up full name.
QString NomePessoa(TDemoRandom& random);
// "(dd) 9xxxx-xxxx"
QString Telefone(TDemoRandom& random, const char* ddd, bool celular);
