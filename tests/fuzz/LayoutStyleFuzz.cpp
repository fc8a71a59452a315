// The layout manager's style data on any text, applied to a small screen of controls: it applies or
// raises the project's exception. Whatever it leaves on the screen, saved, loads back without error
// and saves again to the very same style data.

#include "library/util/LayoutManager.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <cstdlib>

namespace {

// One application for the whole run, drawing offscreen unless told otherwise.
void EnsureApplication() {
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_LayoutStyleFuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

// A screen as the variants arrange them: nested layouts, a shape with brushes, a text and a grid.
struct Screen {
    TForm form;
    TLayout* body = new TLayout(&form);
    TRectangle* panel = new TRectangle(body);
    TLabel* title = new TLabel(panel);
    TGridLayout* grid = new TGridLayout(body);
    TLayout* cell = new TLayout(grid);

    Screen() {
        form.SetSize(800, 600);
        body->setObjectName("layCorpo");
        panel->setObjectName("recPainel");
        title->setObjectName("lblTitulo");
        grid->setObjectName("grdItens");
        cell->setObjectName("layItem");
        body->SetAlign(TAlignLayout::Client);
        title->SetText("Título");
    }
};

const QStringList Controls{"layCorpo", "recPainel", "lblTitulo", "grdItens", "layItem"};
const QStringList Properties{"Position->X", "Position->Y", "Visible",       "Anchors",        "Align",
                             "Width",       "Height",      "Margins->Left", "Padding->Top",   "Opacity",
                             "Fill->Color", "Fill->Kind",  "Stroke->Thickness", "XRadius",     "Corners",
                             "Text",        "FontSize",    "HorzTextAlign", "ItemWidth",      "Orientation"};

QStringList Saved(TQKLayoutStyleItem& item) {
    item.SetControls(Controls);
    item.SetProperties(Properties);
    item.Save();
    return item.StyleData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EnsureApplication();
    Screen screen;
    TQKLayoutStyleItem item(&screen.form);
    item.SetStyleDataText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        item.Load();
    } catch (const Exception&) {
        // A value that does not convert stops the variant with the project's exception.
    }
    const QStringList saved = Saved(item);
    try {
        item.Load();
    } catch (const Exception&) {
        std::abort(); // what the manager wrote must read back
    }
    if (Saved(item) != saved)
        std::abort();
    return 0;
}
