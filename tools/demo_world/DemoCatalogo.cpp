// Brands, lines, references with their colour variants, blocked sizes, boxes, extra pictures,
// 360-degree views, videos, marketing pictures and videos, and the sales ranking.

#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoBuilder.h"
#include "tools/demo_world/DemoNames.h"
#include "tools/demo_world/DemoVideos.h"

namespace {

// Builds a company's products and everything shown with them: variants, boxes, pictures,
// 360-degree views, videos, marketing material and the sales ranking. GerarCatalogo goes through
// the references once, collecting rows in local lists, and stores these as tables afterwards. A
// picture or video is also put into empresa.Imagens or empresa.Videos under a key made from its
// row's code, so row and entry must be changed together. On the way it fills b.Referencias,
// b.FMarcas and b.Variantes, which the ranking at the end and the price step read. Random values
// come from the shared b.Random, so the order of the draws matters.
struct TLinha {
    const char* Nome;
    int Primeiro; // first size of the grid family
    int Ultimo;
};

// The index plus one is the code of the line in the linhas table, and GerarCatalogo picks out
// index 2, Infantil, for the children's brand. Reordering the entries changes both.
const TLinha Linhas[] = {
    {"Feminino", 33, 40}, {"Masculino", 37, 44}, {"Infantil", 24, 32}, {"Esportivo", 34, 44}};

// The personalised parts of a variant: the upper in leather or suede, each in some colours, and
// the sole in its one material, colour only. Colours are codes of the colour table.
QList<TDemoRecord> Personalizacoes() {
    const auto cores = [](std::initializer_list<const char*> codigos) {
        QList<TDemoRecord> lista;
        for (const char* codigo : codigos)
            lista << TDemoRecord().Text("CODIGO", {}, QString::fromLatin1(codigo));
        return lista;
    };
    // The parameter cores is the finished list of colours and hides the lambda of the same name
    // above.
    const auto material = [](int codigo, const char* descricao, QList<TDemoRecord> cores) {
        return TDemoRecord()
            .Int("CODIGO", {}, codigo)
            .Text("DESCRICAO", {}, QString::fromUtf8(descricao))
            .Nest("CORES", {}, std::move(cores));
    };
    // An empty MATERIAL or COR is a choice still open. The upper leaves both open; the sole
    // already has material 2, the code of its single MATERIAIS entry, and leaves just the colour.
    // The material codes match the materiais table: 1 Couro, 2 Sintético, 3 Camurça.
    return {TDemoRecord()
                .Text("TIPO", {}, "A")
                .Text("IDENTIFICACAO", {}, "1")
                .Text("IDENTIFICACAO_DESC", {}, "Cabedal")
                .Text("MATERIAL", {}, "")
                .Text("COR", {}, "")
                .Nest("MATERIAIS", {},
                      {material(1, "Couro", cores({"1", "2", "3", "4"})),
                       material(3, "Camurça", cores({"2", "5", "6"}))}),
            TDemoRecord()
                .Text("TIPO", {}, "C")
                .Text("IDENTIFICACAO", {}, "2")
                .Text("IDENTIFICACAO_DESC", {}, "Solado")
                .Int("MATERIAL", {}, 2)
                .Text("COR", {}, "")
                .Nest("MATERIAIS", {}, {material(2, "Sintético", cores({"1", "2", "7"}))})};
}

// The same parts as the company database keeps them (the whole-database download).
QString PersonalizacoesTexto() {
    // RecordsToJSON takes a function that supplies checksums. These records have no checksum
    // field, so one that returns an empty text is enough.
    const TDemoCRC semCRC = [](const QString&) { return QString(); };
    return RecordsToJSON(Personalizacoes(), semCRC)->toString();
}

// Codes are positions counted from 1. GerarCatalogo writes the same numbers into the products as
// line, group, collection and brand, so the lists passed here and those numbers must agree.
QList<TDemoRecord> Nomes(const QString& codeMember, const QString& nameMember, const QStringList& names) {
    QList<TDemoRecord> records;
    for (int i = 0; i < names.size(); ++i)
        records << TDemoRecord()
                       .Text(codeMember, "codigo", QString::number(i + 1))
                       .Text(nameMember, "descricao", names.at(i));
    return records;
}

// Both ends are included, so 33 and 36 give "33 34 35 36". With first above last the result is
// empty.
QString Sizes(int first, int last) {
    QStringList sizes;
    for (int size = first; size <= last; ++size)
        sizes << QString::number(size);
    return sizes.join(' ');
}

// Standard quantities: most pairs in the middle of the grid.
QString GradePadrao(int first, int last) {
    QStringList quantities;
    // The quantity is 3 less the whole part of the distance from the middle, and not below 0. For
    // 33 to 40 the middle is 36.5: size 33 is 3.5 away and gets 0, size 36 is 0.5 away and gets 3,
    // and the result is "0 1 2 3 3 2 1 0". It has one number for each size that Sizes lists, in
    // the same order.
    const double middle = (first + last) / 2.0;
    for (int size = first; size <= last; ++size)
        quantities << QString::number(qMax(0, 3 - int(qAbs(size - middle))));
    return quantities.join(' ');
}

// Makes the row shared by detail pictures ("I"), 360-degree views ("3") and videos ("V"). The
// 360-degree view is the one type marked as valid for all variants, though its row still names a
// variant.
TDemoRecord Detalhe(const QString& codigo, const QString& descricao, const QString& tipo,
                    const QString& referencia, const TDemoBuilder::TVariante& variante, const QString& crc,
                    const QString& extensao = {}) {
    TDemoRecord record;
    record.Text("COD_DT", "codigo", codigo)
        .Text("DESCRICAO_DT", "descricao", descricao)
        .Text("TIPO_DT", "tipo", tipo)
        .Bool("TODAS_PADRONIZACOES_DT", "todaspadronizacoes", tipo == "3")
        .Bool("INSTITUCIONAL_DT", "institucional", false)
        .Text("EXTENSAO_DT", "extensao", extensao)
        .Text("PROD_DT", "referencia", referencia)
        .Text("PADRONIZ_DT", {}, variante.Codigo)
        .Int({}, "padronizacao", variante.Id)
        .Bool("REMOVIDO", {}, false);
    // With no checksum given, the field holds the key "detalhe/" + codigo instead, so the caller
    // must have a picture stored under that key. Videos pass the checksum they already have.
    if (crc.isEmpty())
        record.CRC("CRC_DT", "crc", "detalhe/" + codigo);
    else
        record.Text("CRC_DT", "crc", crc);
    return record;
}

} // namespace

// Has to run before the steps that read the references and variants it leaves in the builder.
// Those lists are added to, not cleared, so it is meant to run once for a builder.
void GerarCatalogo(TDemoBuilder& b) {
    auto& empresa = b.Empresa;
    QStringList linhas;
    for (const TLinha& linha : Linhas)
        linhas << QString::fromUtf8(linha.Nome);
    b.Tabela("linhas", "linha", Nomes("COD_LN", "NOME_LN", linhas));
    QStringList grupos;
    for (const char* kind : DemoShoeKinds())
        grupos << QString::fromUtf8(kind);
    b.Tabela("grupos", "grupo", Nomes("COD_GR", "NOME_GR", grupos));
    b.Tabela("colecoes", "colecao",
             Nomes("COD_CL", "NOME_CL", {"Verão 2025", "Inverno 2025", "Alto Verão 2026", "Permanente"}));
    // The brands get the codes 1, 2 and 3 in this order; the loop below relies on 3 being the Kids
    // brand.
    const QStringList marcas{empresa.Marca, empresa.Marca + " Comfort", empresa.Marca + " Kids"};
    b.Tabela("marcas", "marca", Nomes("COD_MC", "NOME_MC", marcas));
    b.Tabela("materiais", "materiais", [] {
        QList<TDemoRecord> records;
        const QStringList names{"Couro", "Sintético", "Camurça", "Verniz", "Tecido", "Nobuck"};
        for (int i = 0; i < names.size(); ++i)
            records << TDemoRecord()
                           .Text("CODIGO", "codigo", QString::number(i + 1))
                           .Text("DESCRICAO", "descricao", names.at(i));
        return records;
    }());

    const auto colours = DemoColours();
    QList<TDemoRecord> produtos, bloqueados, padronizacoes, bloqueadas, grades, detalhes, frames, infos;
    // These counters are raised before use, so ids start at 1 and run on through the whole
    // company. detalhe is shared by pictures, 360-degree views and videos, whose rows go to the
    // same database table.
    int caixa = 0, caixaGrade = 0, detalhe = 0, bloqueio = 0;
    const bool editorCompleto = empresa.Sigla == DemoSiglaEditorCompleto;
    for (int r = 0; r < b.Options.Referencias; ++r) {
        // The first reference of a company with the letters "AU" is "AU1001", the next "AU1002".
        const QString referencia = empresa.Sigla + QString::number(1001 + r);
        const int linha = b.Random.Range(0, int(std::size(Linhas)) - 1);
        const TLinha& grade = Linhas[linha];
        const int grupo = b.Random.Range(1, int(grupos.size()));
        const int modelo = b.Random.Range(0, 3);
        // The Infantil line takes the Kids brand without a draw; the other lines draw brand 1 or
        // 2.
        const int marca = linha == 2 ? 3 : b.Random.Range(1, 2);
        // One reference in twenty-five has left the line, and one variant in ten blocks its largest size.
        const bool emLinha = r % 25 != 4;
        const QString nome = grupos.at(grupo - 1) + ' ' + QString::fromUtf8(b.Random.Pick(DemoModelNames()));
        // Some references start one size later than their grid. A Feminino one then has 34 as its
        // first size, while TAMANHO_PR and GPADRAO_PR below still cover the whole grid from 33, so
        // that their positions match.
        const int inicio = grade.Primeiro + (b.Random.Chance(30) ? 1 : 0);
        // BLOQUEIO_PR and EMLINHA_PR both come from emLinha with opposite meanings: "0" and "S"
        // for a reference in the line, "1" and "N" for one that has left it.
        produtos << TDemoRecord()
                        .Text("COD_PR", "referencia", referencia)
                        .Int({}, "unitario", 0)
                        .Text("MARCA_PR", "marca", QString::number(marca))
                        .Text("UN_PR", "un", "PR")
                        .Text("CXCOLET_PR", "cxcolet", QString::number(b.Random.Chance(50) ? 12 : 24))
                        .Text("LINHA_PR", "linha", QString::number(linha + 1))
                        .Text("BLOQUEIO_PR", "bloqueado", emLinha ? "0" : "1")
                        .Text("EMLINHA_PR", "emlinha", emLinha ? "S" : "N")
                        .Text("TAM_INI_PR", "taminicial", QString::number(inicio))
                        .Text("TAM_FIM_PR", "tamfinal", QString::number(grade.Ultimo))
                        .Text("TAMANHO_PR", "tamanho", Sizes(grade.Primeiro, grade.Ultimo))
                        .Text("GRADE_PR", "grade", QString::number(linha + 1).rightJustified(2, '0'))
                        .Text("GRUPO_PR", "grupo", QString::number(grupo))
                        .Text("COLECAO_PR", "colecao", QString::number(b.Random.Range(1, 4)))
                        .Text("TEXT_PR", "descricao",
                              QStringLiteral("%1 em %2, solado de borracha e palmilha macia.")
                                  .arg(nome, b.Random.Chance(60) ? "couro legítimo" : "material sintético"))
                        .Text("GPADRAO_PR", "gradepadrao", GradePadrao(grade.Primeiro, grade.Ultimo))
                        .Text("NOME_PR", "nome", nome)
                        .Text("BUSCAR_GPADRAO_PEDIDO_PR", "buscargrpadraopedido",
                              b.Random.Chance(50) ? "1" : "0")
                        .Text("TRAVAR_GRADE_PEDIDO_PR", "travargradepedido", "0")
                        .Int("REMOVED_PR", {}, 0);
        if (!emLinha)
            bloqueados << TDemoRecord()
                              .Text("COD_PR", {}, referencia)
                              .Text("BLOQUEIO_PR", {}, "1")
                              .Text("EMLINHA_PR", {}, "N");
        // References that have left the line are added as well, so they still get variants and
        // boxes and can appear in the ranking.
        b.Referencias << referencia;
        b.FMarcas.insert(referencia, QString::number(marca));

        // This is the one draw for the colours of a reference. The variants step on from it by
        // calculation, so changing their number does not shift later draws.
        const int primeiraCor = b.Random.Range(0, int(colours.size()) - 1);
        const int variantes = b.Options.VariantesPorReferencia;
        QList<TDemoBuilder::TVariante> daReferencia;
        for (int v = 0; v < variantes; ++v) {
            // Variants are five places apart in the colour list, and the sole is three places
            // after the upper. Starting at 2, the second variant takes places 7 and 10, each
            // reduced by the remainder so that it wraps at the end of the list.
            const TDemoColour& cor = colours[(primeiraCor + v * 5) % colours.size()];
            const TDemoColour& solado = colours[(primeiraCor + v * 5 + 3) % colours.size()];
            // Codigo starts again at "001" in each reference, while Id counts through the company.
            // With four variants per reference, the first variant of the second reference is "001"
            // with Id 5. Id is read from the size of b.Variantes, so the variant must be appended
            // before the next one is made.
            const TDemoBuilder::TVariante variante{referencia, QString::number(v + 1).rightJustified(3, '0'),
                                                   int(b.Variantes.size()) + 1, QString::fromUtf8(cor.Nome)};
            // The same key stores the picture, names it in the CRC field and is built again
            // further down to look up the colours, so a change of its form must be made in all
            // those places.
            const QString chave = "padronizacao/" + referencia + "/" + variante.Codigo;
            // This is the second variant, "002", of the first ten references, so it needs at least
            // two variants per reference.
            const bool personalizavel = editorCompleto && r < 10 && v == 1;
            empresa.Imagens.insert(chave, {TDemoPicture::TKind::Variant, modelo, cor.Cor, solado.Cor,
                                           referencia + "-" + variante.Codigo, 0});
            // The personalisable parts are given twice: as JSON text under a column name alone,
            // and as nested records under a member name alone. A variant without them gets "[]"
            // and an empty list.
            padronizacoes << TDemoRecord()
                                 .Int("ID", "codigo", variante.Id)
                                 .Text("PROD_PA", "produto", referencia)
                                 .Text("COD_PA", "padroniz", variante.Codigo)
                                 .Text("DESC_PA", "descricao",
                                       QString::fromUtf8(cor.Nome) + " / " + QString::fromUtf8(solado.Nome))
                                 .Int("ATIVO_PA", "ativo", 1)
                                 .Int("PERSONALIZAVEL_PA", "personalizavel", personalizavel ? 1 : 0)
                                 .Text({}, "personalizacoes", personalizavel ? PersonalizacoesTexto() : "[]")
                                 .CRC("CRC_PA", "crc", chave)
                                 .Int("IMG_PRINCIPAL_PROD_PA", "imgprincipalprod", v == 0 ? 1 : 0)
                                 .Text("BLOQUEIO_PA", "bloqueio", "N")
                                 .Text("APENAS_INFO", {}, "0")
                                 .Nest("PERSONALIZACOES_PA", {}, personalizavel ? Personalizacoes() : QList<TDemoRecord>());
            // The choice goes by the company-wide Id, so it falls on 3, 13, 23 and so on, without
            // a draw.
            if (variante.Id % 10 == 3)
                bloqueadas << TDemoRecord()
                                  .Int({}, "codigo", ++bloqueio)
                                  .Text("PROD_TB", {}, referencia)
                                  .Text("PADRONIZ_TB", {}, variante.Codigo)
                                  .Int({}, "padronizacao", variante.Id)
                                  .Text("TAM_TB", "numero", QString::number(grade.Ultimo));
            b.Variantes << variante;
            daReferencia << variante;
        }

        for (const int pares : {12, 24}) {
            QList<TDemoRecord> tamanhos;
            // The smallest and the largest size of the grid are left out of the box.
            const int first = grade.Primeiro + 1, last = grade.Ultimo - 1;
            int restantes = pares;
            for (int size = first; size <= last && restantes > 0; ++size) {
                // The share is the average rounded down plus one, so the pairs run out by the last
                // size and the sum is exact. For sizes 34 to 39, 12 pairs give 12 / 6 + 1 = 3 each
                // for 34 to 37, where the loop stops; 24 pairs give 5 each for 34 to 37 and 4 for
                // 38.
                const int quantidade =
                    size == last ? restantes : qMin(restantes, pares / (last - first + 1) + 1);
                restantes -= quantidade;
                // The sizes are made before the box raises its counter, so caixa + 1 here is the
                // number that ++caixa gives the box below.
                tamanhos << TDemoRecord()
                                .Int({}, "codigo", ++caixaGrade)
                                .Text("GRUPO_GN", "grupo", "1")
                                .Text("NUMERO_GN", "numero", QString::number(size))
                                .Text("QUANTIDADE_GN", "quantidade", QString::number(quantidade))
                                .Int({}, "referenciacaixa", caixa + 1);
            }
            // Short enough for the item editor's box buttons, as the companies' own box names are.
            grades << TDemoRecord()
                          .Text("COD_PG", "codigo", QString::number(++caixa))
                          .Text("PROD_PG", "referencia", referencia)
                          .Text("DESCRICAO_PG", "descricao", QStringLiteral("Cx %1 pares").arg(pares))
                          .Text("TIPO_PG", "tipo", "C")
                          .Nest("GRUPOS_PG", "referenciacaixagrade", tamanhos);
        }

        if (editorCompleto && r < 10) {
            // A box of two assortments: one on the two middle sizes, one spread over six sizes.
            const int meio = (grade.Primeiro + grade.Ultimo) / 2;
            // In the Feminino grid the first assortment has 6 pairs each of 36 and 37, and the
            // second has 1, 2, 3, 2, 1 and 1 pairs of 34 to 39. The second needs grids of at least
            // seven sizes; the shortest in Linhas has eight. GRUPO_GN, 1 or 2, keeps the
            // assortments apart within the box.
            const QList<std::pair<int, int>> sortimentos[] = {
                {{meio, 6}, {meio + 1, 6}},
                {{grade.Primeiro + 1, 1}, {grade.Primeiro + 2, 2}, {grade.Primeiro + 3, 3}, {grade.Primeiro + 4, 2},
                 {grade.Primeiro + 5, 1}, {grade.Primeiro + 6, 1}}};
            QList<TDemoRecord> tamanhos;
            for (int g = 0; g < 2; ++g)
                for (const auto& [size, quantidade] : sortimentos[g])
                    tamanhos << TDemoRecord()
                                    .Int({}, "codigo", ++caixaGrade)
                                    .Text("GRUPO_GN", "grupo", QString::number(g + 1))
                                    .Text("NUMERO_GN", "numero", QString::number(size))
                                    .Text("QUANTIDADE_GN", "quantidade", QString::number(quantidade))
                                    .Int({}, "referenciacaixa", caixa + 1);
            grades << TDemoRecord()
                          .Text("COD_PG", "codigo", QString::number(++caixa))
                          .Text("PROD_PG", "referencia", referencia)
                          .Text("DESCRICAO_PG", "descricao", QStringLiteral("Sortida"))
                          .Text("TIPO_PG", "tipo", "C")
                          .Nest("GRUPOS_PG", "referenciacaixagrade", tamanhos);
        }

        // Every fifth reference, starting with the first, gets a side view in the colours of its
        // first variant.
        if (r % 5 == 0) {
            const QString codigo = QString::number(++detalhe);
            const auto& variante = daReferencia.first();
            // value() returns a copy, which the reference keeps alive, so the insert below cannot
            // disturb it. The entry was stored by the variant loop above, which must have run at
            // least once.
            const auto& picture = empresa.Imagens.value("padronizacao/" + referencia + "/" + variante.Codigo);
            empresa.Imagens.insert("detalhe/" + codigo, {TDemoPicture::TKind::Detail, modelo, picture.Cor1,
                                                         picture.Cor2, referencia, 35});
            // The empty checksum makes Detalhe use the key of the picture stored just above. The
            // first twelve of these pictures also get an information box, tied to them by the
            // current value of detalhe, so that must be read before the counter moves on.
            detalhes << Detalhe(codigo, "Vista lateral", "I", referencia, variante, {});
            if (infos.size() < 12)
                infos << TDemoRecord()
                             .Int("COD_IF", "codigo", infos.size() + 1)
                             .Real("COR_IF", "cor", 0xC0392B)
                             .Real("COR_CAIXA_IF", "cor_caixa", 0xFFFFFF)
                             .Real("COR_FONT_IF", "cor_font", 0x333333)
                             .Real("CAIXA_LARGURA_IF", "caixa_largura", 260)
                             .Real("CAIXA_ALTURA_IF", "caixa_altura", 90)
                             .Real("TAMANHO_IF", "tamanho", 24)
                             .Int("DETALHE_IF", "detalhe", detalhe)
                             // In pixels of the 1200 x 900 picture: on the upper, just above the sole.
                             .Real("POSX_IF", "posx", 420)
                             .Real("POSY_IF", "posy", 540)
                             .Text("TEXTO_IF", "texto", "Palmilha anatômica com amortecimento em gel.")
                             .Text("TITULO_IF", "titulo", "Conforto")
                             .Int("ALINHAMENTO_IF", "alinhamento", 0)
                             .Int("FONT_SIZE_IF", "font_size", 14);
        }
        if (r < 3) {
            // A 360-degree view: one row of twelve frames, turning the shoe 30 degrees at a time; rows and
            // columns are numbered from 1, as the viewer asks for them.
            const QString codigo = QString::number(++detalhe);
            const auto& variante = daReferencia.first();
            const auto& picture = empresa.Imagens.value("padronizacao/" + referencia + "/" + variante.Codigo);
            // A view has no picture of its own under "detalhe/" + codigo, just its frames, so a
            // fixed checksum is passed to keep Detalhe from naming that key.
            const TDemoRecord view =
                Detalhe(codigo, "Visão 360 graus", "3", referencia, variante, "00000000");
            detalhes << view;
            for (int coluna = 1; coluna <= 12; ++coluna) {
                // The column always takes two digits, so ids of different views cannot coincide:
                // view 2, column 7 is "207", and its shoe is turned (7 - 1) * 30 = 180 degrees.
                const QString id = codigo + QString::number(coluna).rightJustified(2, '0');
                empresa.Imagens.insert("detalhe360/" + id,
                                       {TDemoPicture::TKind::Frame360, modelo, picture.Cor1, picture.Cor2,
                                        referencia, (coluna - 1) * 30});
                // The frame starts as a copy of the view's row, which leaves the row in detalhes
                // unchanged. The loop then removes the column names of the copied fields and keeps
                // them as members. It must run before the Add calls, or linha, coluna and detalhe
                // would lose their columns too.
                TDemoRecord frame = view;
                frame.Fields.prepend(TDemoField{"ID_DT", "id", id, TDemoKind::Text});
                for (TDemoField& field : frame.Fields)
                    if (field.Column != "id")
                        field.Column.clear();
                frame.Add("LINHA_DT", "linha", 1, TDemoKind::Integer)
                    .Add("COLUNA_DT", "coluna", coluna, TDemoKind::Integer)
                    .Add({}, "detalhe", codigo.toLongLong(), TDemoKind::Integer);
                frames << frame;
            }
        }
    }
    b.Tabela("produtos", "referencia", produtos);
    b.Tabela("produtos_bloqueados", {}, bloqueados);
    b.Tabela("padronizacoes", "padronizacao", padronizacoes);
    b.Tabela("padronizacoes_bloqueadas", "padronizacaobloqueado", bloqueadas);
    b.Tabela("grades", "referenciacaixa", grades);
    b.Tabela("detalhes", "padronizacaodetalhe", detalhes);
    // Videos draw nothing from the random stream, so a world with videos differs from one without only
    // in them.
    QList<TDemoRecord> videos;
    // With more videos than variants, the remainder starts again at the first variant. The
    // isEmpty() test also prevents a division by zero.
    for (int v = 0; v < b.Options.Videos && !b.Variantes.isEmpty(); ++v) {
        const auto& variante = b.Variantes.at(v % b.Variantes.size());
        const QString codigo = QString::number(++detalhe);
        // The number passed has the company's code in the upper 32 bits and the video's position
        // in the lower ones. Marketing videos add 0x10000 to theirs, so the two kinds stay apart
        // for up to 65536 product videos.
        const TDemoVideo video =
            DemoVideo(b.Options.TamanhoVideo, quint64(empresa.Codigo) << 32 | quint64(v + 1));
        empresa.Videos.insert("detalhe/" + codigo, video);
        videos << Detalhe(codigo, "Vídeo do produto", "V", variante.Referencia, variante, video.CRC, ".mp4");
    }
    if (b.Options.Filmes && !b.Variantes.isEmpty()) {
        // The film is made from the stored picture of the company's first variant, so it has to
        // come after the loop over the references.
        const auto& variante = b.Variantes.first();
        const QString codigo = QString::number(++detalhe);
        const TDemoVideo video = DemoFilmeProduto(
            empresa.Imagens.value("padronizacao/" + variante.Referencia + "/" + variante.Codigo));
        empresa.Videos.insert("detalhe/" + codigo, video);
        videos << Detalhe(codigo, "Filme do produto", "V", variante.Referencia, variante, video.CRC, ".avi");
    }
    // These rows name the same database table as detalhes but have their own key. That works
    // because their codes continue the detalhe counter and do not repeat a picture's code.
    b.Tabela("videos", "padronizacaodetalhe", videos);
    b.Tabela("detalhes360", "detalhe360", frames);
    b.Tabela("detalhe_informacao", "padronizacaodetalheinfo", infos);

    QList<TDemoRecord> marketing;
    const QStringList campanhas{"Lançamento da coleção", "Vitrine de verão", "Linha conforto",
                                "Kit ponto de venda",    "Catálogo digital", "Campanha Dia das Mães"};
    for (int i = 0; i < campanhas.size(); ++i) {
        const QString id = QString::number(i + 1);
        // The colour comes from the position, seven places apart with wrapping, and not from a
        // draw.
        const TDemoColour& cor = colours[(i * 7) % colours.size()];
        empresa.Imagens.insert("marketing/" + id, {TDemoPicture::TKind::Marketing, i % 4, cor.Cor,
                                                   QColor(empresa.Cor).rgb(), campanhas.at(i), 0});
        marketing << TDemoRecord()
                         .Text("ID", "codigo", id)
                         .Text("DESCRICAO", "descricao", campanhas.at(i))
                         .Text("TIPO", "tipo", "I")
                         .CRC("CRC", "crc", "marketing/" + id)
                         .Text("EXTENSAO", "extensao", "");
    }
    b.Tabela("marketing/imagens", "marketing", marketing);
    QList<TDemoRecord> videosMarketing;
    for (int v = 0; v < b.Options.VideosMarketing; ++v) {
        // Videos continue the numbering of the pictures, since both kinds go to the table
        // "marketing": six pictures take 1 to 6, so the first video is 7. With two videos, the
        // film below is 9.
        const QString id = QString::number(campanhas.size() + v + 1);
        const TDemoVideo video =
            DemoVideo(b.Options.TamanhoVideo, quint64(empresa.Codigo) << 32 | quint64(0x10000 + v + 1));
        empresa.Videos.insert("marketing/" + id, video);
        videosMarketing << TDemoRecord()
                               .Text("ID", "codigo", id)
                               .Text("DESCRICAO", "descricao",
                                     QStringLiteral("Vídeo da campanha %1").arg(v + 1))
                               .Text("TIPO", "tipo", "V")
                               .Text("CRC", "crc", video.CRC)
                               .Text("EXTENSAO", "extensao", ".mp4");
    }
    if (b.Options.Filmes) {
        const QString id = QString::number(campanhas.size() + b.Options.VideosMarketing + 1);
        // Uses the first campaign's picture, so the loop that stores the marketing pictures must
        // have run.
        const TDemoVideo video = DemoFilmeMarketing(empresa.Imagens.value("marketing/1"));
        empresa.Videos.insert("marketing/" + id, video);
        videosMarketing << TDemoRecord()
                               .Text("ID", "codigo", id)
                               .Text("DESCRICAO", "descricao", QStringLiteral("Filme da coleção"))
                               .Text("TIPO", "tipo", "V")
                               .Text("CRC", "crc", video.CRC)
                               .Text("EXTENSAO", "extensao", ".avi");
    }
    b.Tabela("marketing/videos", "marketing", videosMarketing);

    QList<TDemoRecord> ranking;
    for (const TDemoRegion& region : DemoRegions()) {
        QList<TDemoRecord> produtosRanking;
        const QString regiao = RegiaoCodigo(region.Sigla);
        // Each region starts at its own random place in the list and follows it in order, so one
        // draw decides the region's ranking.
        const int inicio = b.Random.Range(0, int(b.Referencias.size()) - 1);
        for (int rank = 1; rank <= qMin(20, int(b.Referencias.size())); ++rank) {
            // With 30 references and a start of 25, rank 1 is index 26, rank 4 is 29, rank 5 wraps
            // to 0 and rank 20 is 15. There are never more ranks than references, so none appears
            // twice in a region.
            const QString referencia = b.Referencias.at((inicio + rank) % b.Referencias.size());
            QList<TDemoRecord> cores;
            // Colours are ranked in the order in which the variants were made, so "001" comes
            // first in every region.
            int corRank = 0;
            for (const auto& variante : b.Variantes)
                if (variante.Referencia == referencia)
                    cores << TDemoRecord()
                                 .Text("padroniz", "padronizacao", variante.Codigo)
                                 .Int("rank", "rank", ++corRank)
                                 .Int({}, "regiao", regiao.toInt())
                                 .Text({}, "produto", referencia);
            // Region and product have just a column name in the nested rows: as members they are
            // already in the records around them, but a database row has to carry them itself.
            produtosRanking << TDemoRecord()
                                   .Text("prod", "produto", referencia)
                                   .Int("rank", "rank", rank)
                                   .Int({}, "regiao", regiao.toInt())
                                   .Nest("padronizacoes", "rankingprodpad", cores);
        }
        ranking << TDemoRecord()
                       .Int("regiao", {}, regiao.toInt())
                       .Nest("produtos", "rankingproduto", produtosRanking);
    }
    // The outer record has no table name or columns; the names rankingproduto and rankingprodpad
    // are given on the nested lists.
    b.Tabela("rankingprodutos", {}, ranking);
}
