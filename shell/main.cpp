// The main block: fixes the process for Brazil, creates the data modules and opens what the
// application has so far.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/PathList.h"
#include "library/uFuncoes.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sarvelinko");

    // Pictures are produced at this size everywhere; set before any module reads it.
    ImageSize = QPoint(1200, 900);
    RegisterPathShapes();

    // The data modules, in the order the system creates them: the screens' synchronisation
    // module first, then the global module, which follows it to every company database.
    auto sincronia = std::make_unique<TdmSincronia>();
    dmSincronia = sincronia.get();
    std::unique_ptr<TdmGlobal> global;
    try {
        TdmGlobalHooks hooks;
        LigarConexaoEmpresa(hooks, *sincronia);
        global = std::make_unique<TdmGlobal>(hooks);
    } catch (const Exception& e) {
        QMessageBox::critical(nullptr, "Sarvelinko", e.Message());
        return 1;
    }

    QWidget window;
    window.setWindowTitle("Sarvelinko");
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QString("Sarvelinko\n\nAs telas de entrada ainda não estão prontas.\n"
                                    "Pasta de dados: %1")
                                .arg(DataFolder::Root()));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    window.resize(640, 400);
    window.show();
    const int result = app.exec();
    global.reset();
    dmSincronia = nullptr;
    return result;
}
