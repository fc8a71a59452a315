/*
 * Tests a small drawing language whose lines, such as MOVE, LINE or RECT, become a QPainterPath,
 * with formulas for coordinates. Width and height are variables set before the script, so one text
 * can draw at any size. Building is lenient: bad coordinates count as 0 and bad lines are passed
 * over. CheckScript is the strict counterpart, which throws a message naming line and command and
 * leaves script, path and variables as they were.
 */
#include "library/fmx/PathScript.h"

#include <QPolygonF>
#include <gtest/gtest.h>

namespace {

// The size goes in before the script, whose formulas may use it. Callers reuse one TPathScript for
// many builds, so each build has to start from an empty path for the bounds to be right.
QRectF Build(TPathScript& script, const QStringList& lines, double width = 200, double height = 100) {
    script.setValue("Width", width);
    script.setValue("HEIGHT", height);
    script.SetScript(lines);
    return script.Path().boundingRect();
}

// The figures of a path, each as its polygon.
QList<QPolygonF> Figures(const QPainterPath& path) {
    return path.toSubpathPolygons();
}

// Returns an empty string when the check passes, and otherwise the message of the error.
QString CheckError(TPathScript& script, const QStringList& lines) {
    try {
        script.CheckScript(lines);
    } catch (const EPathScriptError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(PathScript, OutlinesTheControlAtEverySize) {
    TPathScript script;
    const QStringList outline{"MOVE 0,0", "LINE WIDTH,0;WIDTH,HEIGHT;0,HEIGHT;0,0"};
    EXPECT_EQ(Build(script, outline), QRectF(0, 0, 200, 100));
    // The same lines give a new path once the size variables differ.
    EXPECT_EQ(Build(script, outline, 300, 50), QRectF(0, 0, 300, 50));
    ASSERT_EQ(Figures(script.Path()).size(), 1);
    EXPECT_EQ(Figures(script.Path())[0],
              QPolygonF({QPointF(0, 0), QPointF(300, 0), QPointF(300, 50), QPointF(0, 50), QPointF(0, 0)}));
}

TEST(PathScript, RepeatRunsTheWholeScriptWithALoopVariable) {
    TPathScript script;
    Build(script, {"REPEAT I 4", "RECT I*20,0,I*20+10,10;2;2;TOPLEFT,BOTTOMRIGHT"});
    const QList<QPolygonF> figures = Figures(script.Path());
    ASSERT_EQ(figures.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(figures[i].boundingRect(), QRectF(i * 20, 0, 10, 10)) << i;
    // Rounded at the top-left and bottom-right only: those corners are cut, the others are not.
    EXPECT_FALSE(script.Path().contains(QPointF(0.2, 0.2)));
    EXPECT_FALSE(script.Path().contains(QPointF(9.8, 9.8)));
    EXPECT_TRUE(script.Path().contains(QPointF(9.8, 0.2)));
    EXPECT_TRUE(script.Path().contains(QPointF(0.2, 9.8)));
    EXPECT_EQ(script.getValue("i"), 3); // the loop variable stays after the build

    // Counts are cut to whole numbers, so 2.9 draws twice, but any count above 0 draws at least
    // once, as 0.5 shows. Zero and negative counts draw nothing.
    const struct {
        const char* count;
        int figures;
    } counts[] = {{"0", 0}, {"0.5", 1}, {"1", 1}, {"2.9", 2}, {"-3", 0}, {"WIDTH/100", 2}};
    for (const auto& c : counts) {
        Build(script, {QStringLiteral("REPEAT I %1").arg(c.count), "CIRCLE I*10,0,I*10+5,5"});
        EXPECT_EQ(Figures(script.Path()).size(), c.figures) << c.count;
    }
    Build(script, {"REPEAT I 0", "CIRCLE 0,0,10,10"});
    EXPECT_TRUE(script.Path().isEmpty());
    Build(script, {"REPEAT I", "CIRCLE 0,0,10,10"}); // no count: once
    EXPECT_EQ(Figures(script.Path()).size(), 1);
}

TEST(PathScript, VariablesAssignedInTheScriptFeedLaterLines) {
    TPathScript script;
    // R becomes 100 / 2 = 50, and the circle's four numbers are the corners of its box, so it
    // spans 0 to 100 both ways.
    EXPECT_EQ(Build(script, {"VAR R = HEIGHT/2", "CIRCLE 0,0,R*2,R*2"}), QRectF(0, 0, 100, 100));
    EXPECT_EQ(script.getValue("R"), 50);
    // Names are listed in lower case however they were set, in the order they were first given a
    // value.
    EXPECT_EQ(script.Variables(), QStringList({"width=200", "height=100", "r=50"}));
    script.setValue("height", 0.5);
    EXPECT_EQ(script.Variables()[1], "height=0,5"); // the process-wide number format
    // Blanks inside the formula are accepted here: 0.5 * 4 is 2.
    EXPECT_EQ(script.evalValue("height * 4"), 2);
    // An unknown name throws here, unlike in the formula parser, which reads it as 0.
    EXPECT_THROW(script.getValue("missing"), EConvertError);
}

TEST(PathScript, ArcsTurnClockwiseFromTheirStartAngle) {
    TPathScript script;
    // The parts are centre, radii, start angle and sweep. With y pointing down, a quarter turn
    // clockwise from 0 runs from (90, 50) to (50, 70), which gives the bounds below. A left edge
    // of 50 also shows that no line leads in from the origin.
    Build(script, {"ARC 50,50;40,20;0;90"});
    const QRectF bounds = script.Path().boundingRect();
    EXPECT_NEAR(bounds.left(), 50, 1e-9);
    EXPECT_NEAR(bounds.top(), 50, 1e-9);
    EXPECT_NEAR(bounds.right(), 90, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 70, 1e-9);
    // Without the sweep the line is passed over.
    Build(script, {"ARC 50,50;40,20;0"});
    EXPECT_TRUE(script.Path().isEmpty());
}

TEST(PathScript, MalformedPiecesCountAsZeroOrArePassedOver) {
    TPathScript script;
    const struct {
        QStringList lines;
        QRectF bounds;
    } cases[] = {
        {{"MOVE 10, 20", "LINE 30,40"}, QRectF(10, 0, 20, 40)},  // the argument ends at the blank
        {{"MOVE 10,20,30", "LINE 30,40"}, QRectF(0, 0, 30, 40)}, // three parts: (0, 0)
        {{"MOVE 10,20", "LINE 30,40*"}, QRectF(10, 0, 20, 20)},  // a formula that does not read: 0
        {{"MOVE 10,20", "LINE 30,1/0"}, QRectF(10, 0, 20, 20)},  // an arithmetic fault: 0
        {{"MOVE 10,20", "JUMP 0,0", "LINE 30,40"}, QRectF(10, 20, 20, 20)},
        {{"MOVE 10,20", "LINE", "LINE 30,40"}, QRectF(10, 20, 20, 20)},
        {{"MOVE 10,20", "RECT 0,0,5,5;1;1", "LINE 30,40"}, QRectF(10, 20, 20, 20)},
        {{"MOVE 10,20", "VAR Q", "LINE 30,40"}, QRectF(10, 20, 20, 20)},
        {{"VAR MY R = 5", "MOVE 10,20", "LINE 30,40"}, QRectF(10, 20, 20, 20)}, // a name no formula could use
        {{"REPEAT 1 2", "MOVE 10,20", "LINE 30,40"}, QRectF(10, 20, 20, 20)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Build(script, c.lines), c.bounds) << c.lines.join(" | ").toStdString();
}

TEST(PathScript, CheckingNamesTheLineAndCommandAndChangesNothing) {
    TPathScript script;
    // Uses every command once, a corner name in lower case and an empty last line. The division by
    // zero in CIRCLE passes because the check only asks whether a formula can be read, not what it
    // yields.
    const QStringList good{"REPEAT I 2",       "VAR R = I+1",
                           "MOVE 0,0",         "LINE R,0;R,R",
                           "ARC 0,0;R,R;0;90", "RECT 0,0,WIDTH,HEIGHT;2;2;TOPLEFT,bottomright",
                           "CIRCLE 0,0,1/0,1", ""};
    Build(script, good);
    // Copies taken before the checks, to compare with at the end.
    const QPainterPath built = script.Path();
    const QStringList variables = script.Variables();
    EXPECT_EQ(CheckError(script, good), "");

    // Several of these lines, such as MOVE 10, 20 or JUMP, are tolerated by a build. Line numbers
    // count from 1, a bad variable name is quoted in lower case, and a line that starts with a
    // blank has no command to name, hence the empty brackets.
    const struct {
        QStringList lines;
        const char* message;
    } cases[] = {
        {{"MOVE 0,0", "JUMP 1,1"}, "Linha 2 do desenho (JUMP): comando desconhecido"},
        {{"LINE"}, "Linha 1 do desenho (LINE): faltam os argumentos"},
        {{"MOVE 10, 20"}, "Linha 1 do desenho (MOVE): os argumentos não podem ter espaços"},
        {{"MOVE 1,2,3"},
         "Linha 1 do desenho (MOVE): o ponto \"1,2,3\" não tem duas coordenadas separadas por \",\""},
        {{"MOVE 1,2;3,4"},
         "Linha 1 do desenho (MOVE): espera 1 argumento(s) separados por \";\" e recebeu 2"},
        {{"ARC 0,0;1,1;0"},
         "Linha 1 do desenho (ARC): espera 4 argumento(s) separados por \";\" e recebeu 3"},
        {{"RECT 0,0,1;1;1;TOPLEFT"},
         "Linha 1 do desenho (RECT): o retângulo \"0,0,1\" não tem quatro coordenadas separadas por \",\""},
        {{"RECT 0,0,1,1;1;1;MIDDLE"}, "Linha 1 do desenho (RECT): canto desconhecido \"MIDDLE\""},
        {{"LINE 1,WIDTH*"}, "Linha 1 do desenho (LINE): a fórmula \"WIDTH*\" não pôde ser lida"},
        {{"LINE 1,NOWHERE"}, "Linha 1 do desenho (LINE): a fórmula \"NOWHERE\" não pôde ser lida"},
        {{"VAR R"}, "Linha 1 do desenho (VAR): falta o \"=\" da atribuição"},
        {{"VAR 2R = 1"}, "Linha 1 do desenho (VAR): nome de variável inválido \"2r\""},
        {{"REPEAT I"}, "Linha 1 do desenho (REPEAT): faltam a variável e a contagem"},
        {{"MOVE 0,0", "REPEAT I 2"}, "Linha 2 do desenho (REPEAT): REPEAT só pode estar na primeira linha"},
        {{" MOVE 0,0"}, "Linha 1 do desenho (): a linha começa com espaço"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckError(script, c.lines), QString::fromUtf8(c.message));
    // After all the refused scripts the object still holds the one from the Build above.
    EXPECT_EQ(script.Script(), good);
    EXPECT_EQ(script.Path(), built);
    EXPECT_EQ(script.Variables(), variables);
}
