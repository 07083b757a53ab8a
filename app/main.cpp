// gmouse: configuration utility for the nine-button gaming mouse.
#include "CMouseApp.h"

int main(int argc, char** argv) {
    // Before the application object: Qt starts threads that read the
    // environment, so it must be complete by then.
    CMouseApp::PrepareProcessEnvironment();
    CMouseApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
