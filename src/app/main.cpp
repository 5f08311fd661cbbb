#include "app/ui/startup.h"

int main(int argc, char** argv) { return app::startProgram(argc, argv); }
