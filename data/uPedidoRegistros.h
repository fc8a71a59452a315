#pragma once
// Records that the order model exchanges with pricing, size grids and personalisation:
// plain value types, copied freely; any thread.

#include <QList>
#include <QString>

// One size of a size grid.
struct TNumero {
    QString Numero; // the size label
    int Quantidade = 0;
    QString Grade; // the grid code of the reference
    bool Bloqueado = false;
};
// A size grid, in grid order.
using TNumeracao = QList<TNumero>;

// The prices of one reference, variant and brand under an order's price table and term.
struct TPrecoItem {
    QString TpComis;
    QString ProdCli;
    double pComis = 0;
    double VrComis = 0;
    double VrAbatimento = 0;
    double VrDesconto = 0;
    double pDesconto = 0;
    double DescontoPromocional = 0;
    double DesctoPromocionalProd = 0;
    double UnitarioBruto = 0;
    double UnitarioBrutoVKT = 0;
    double PrecoMin = 0;
    double PrecoMax = 0;
    double PrecoSugerido = 0;
    int CodPrecoProd = 0;
};

// A discount tier of a price table: the commissions of the representative (Comiss*) and of
// the agent (Comis*P) and the minimum quantity and value of an order that uses the tier.
struct TTabelaPrecoDescto {
    double Desconto = 0;
    double ComissFat = 0;
    double ComissRec = 0;
    double ComisFatP = 0;
    double ComisRecP = 0;
    int QtdeMin = 0;
    double ValorMin = 0;
};

struct TCor {
    QString FDescricao;
    QString FCodigo;
};

struct TMaterial {
    QList<TCor> FCores;
    QString FDescricao;
    int FCodigo = 0;
};

// One personalisable position of a colour variant, with the materials (and their colours)
// offered for it and the material and colour chosen.
struct TPersonalizacao {
    QString FTipo;
    QString FIdentif;
    int FMaterial = 0;
    QString FCor;
    QString FIdentif_Desc;
    QList<TMaterial> FMateriais;
};
using TPersonalizacoes = QList<TPersonalizacao>;
