// The program's start-up exactly as its entry makes it (app/main.cpp), ending after the main
// window's first paint, for the start-up benchmark.

#include "FirstPaint.h"

#include "Unit2.h"
#include "support/DesktopScene.h"
#include "zener.h"

int main(int argc, char **argv)
{
    DesktopApplication application(argc, argv);
    FirstPaint firstPaint(argc, argv);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
