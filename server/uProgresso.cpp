/*
 * Keeps one factory for the whole process and falls back to a plain state object while it is
 * empty.
 */
#include "server/uProgresso.h"

namespace {

TProgressFactory& Factory() {
    static TProgressFactory factory;
    return factory;
}

} // namespace

void RegisterProgressFactory(TProgressFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<TProgressView> OpenProgress(QWidget* parent, const TProgressSetup& setup) {
    if (Factory())
        return Factory()(parent, setup);
    auto state = std::make_unique<TProgressState>();
    // Title and size have no place in the state.
    state->Description = setup.Description;
    return state;
}
