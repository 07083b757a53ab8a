// gmouse: configuration utility for the nine-button gaming mouse.
#include "CMouseApp.h"

int main(int argc, char** argv) {
    CMouseApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
