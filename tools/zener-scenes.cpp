// zener-scenes DIR NAME=SCRIPT...: draws what the two windows' client areas show after a script
// of user actions from a fresh start, with the program's own units and the scene core's
// software surface (no toolkit, no fonts): the reference frames of the page tests.
//
// For each NAME=SCRIPT it writes DIR/NAME.main.ppm (the main window's client area) and, while
// the Detail window is shown, DIR/NAME.detail.ppm, and prints one line of JSON with what the
// state is (position, the button, the descriptions, the counters). The script's words:
//   Right Down Left Up PgDn PgUp Home End   the key pressed on the voltage scroll bar
//   pos:N                                   the thumb dragged to position N
//   tick:N                                  N ticks of Timer3 (only while it runs)
//   detail                                  "Detail" clicked: the Detail window's show
//   dtick:N                                 N ticks of Timer1 (only while it runs)
//   close                                   the Detail window closed by the user
// Texts are not drawn (the software surface draws no letters); the native controls (scroll bar,
// button) are left out, so what lies beneath them shows.

#include "JsonString.h"
#include "SoftwareSurface.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TScrollBar.h"
#include "TTimer.h"
#include "Unit2.h"
#include "zener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

void writePpm(const std::string &path, const TForm &form)
{
    SoftwareSurface surface(form.Width(), form.Height());
    paintScene(form, surface);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << surface.width() << ' ' << surface.height() << "\n255\n";
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const Colour c = surface.pixel(x, y);
            const char rgb[3] = {char(c.r), char(c.g), char(c.b)};
            out.write(rgb, 3);
        }
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// The script's names of keys.
const TKey *keyNamed(std::string_view word)
{
    struct Name
    {
        std::string_view word;
        TKey key;
    };
    static constexpr Name kNames[] = {
        {"Right", TKey::Right},   {"Down", TKey::Down},   {"Left", TKey::Left}, {"Up", TKey::Up},
        {"PgDn", TKey::PageDown}, {"PgUp", TKey::PageUp}, {"Home", TKey::Home}, {"End", TKey::End},
    };
    for (const Name &name : kNames) {
        if (name.word == word)
            return &name.key;
    }
    return nullptr;
}

// Plays a script on the freshly created windows; throws on a word it does not know or an
// action the program could not be given at that point.
void play(const std::string &script, bool &detailShown)
{
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        const std::size_t colon = word.find(':');
        const std::string verb = word.substr(0, colon);
        const int count = colon == std::string::npos ? 1 : std::stoi(word.substr(colon + 1));
        TScrollBar &bar = *Form1->ScrollBar1;
        if (detailShown && verb != "dtick" && verb != "close" && verb != "tick")
            throw std::runtime_error(word +
                                     ": the main window takes no input while Detail is open");
        if (const TKey *key = keyNamed(verb))
            bar.keyDown(*key, false);
        else if (verb == "pos")
            bar.scroll(TScrollCode::scPosition, count);
        else if (verb == "tick") {
            for (int i = 0; i < count; ++i) {
                if (!Form1->Timer3->Enabled())
                    throw std::runtime_error(word + ": Timer3 is not running");
                Form1->Timer3Timer(Form1->Timer3);
            }
        } else if (verb == "detail") {
            if (!Form1->Button1->Enabled())
                throw std::runtime_error("detail: the button is disabled");
            detailShown = true;
            Form2->Form2Show(Form2);
        } else if (verb == "dtick") {
            for (int i = 0; i < count; ++i) {
                if (!detailShown || !Form2->Timer1->Enabled())
                    throw std::runtime_error(word + ": Timer1 is not running");
                Form2->Timer1Timer(Form2->Timer1);
            }
        } else if (verb == "close") {
            if (!detailShown)
                throw std::runtime_error("close: the Detail window is not shown");
            TCloseAction action = TCloseAction::caHide;
            Form2->Form2Close(Form2, action);
            detailShown = false;
        } else {
            throw std::runtime_error("unknown word " + word);
        }
    }
}

// One scene, in a process of its own so that it starts from the program's fresh state.
int drawScene(const std::string &dir, const std::string &name, const std::string &script)
{
    TApplication application("zener", ApplicationIcon{});
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    bool detailShown = false;
    play(script, detailShown);
    writePpm(dir + "/" + name + ".main.ppm", *Form1);
    if (detailShown)
        writePpm(dir + "/" + name + ".detail.ppm", *Form2);
    std::cout << "{\"name\": " << jsonString(name) << ", \"script\": " << jsonString(script)
              << ", \"position\": " << Form1->ScrollBar1->Position()
              << ", \"button\": " << (Form1->Button1->Enabled() ? "true" : "false")
              << ", \"timer3\": " << (Form1->Timer3->Enabled() ? "true" : "false")
              << ", \"flowPhase\": " << FlowPhase
              << ", \"detailShown\": " << (detailShown ? "true" : "false")
              << ", \"detailTick\": " << DetailTick
              << ", \"description\": " << jsonString(Form1->AccessibleDescription())
              << ", \"detailDescription\": " << jsonString(Form2->AccessibleDescription()) << "}\n"
              << std::flush;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: zener-scenes DIR NAME=SCRIPT...\n";
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string spec = argv[i];
        const std::size_t equals = spec.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "zener-scenes: " << spec << " is not NAME=SCRIPT\n";
            return 2;
        }
        std::cout << std::flush;
        const pid_t child = fork();
        if (child < 0) {
            std::perror("zener-scenes: fork");
            return 1;
        }
        if (child == 0) {
            int code = 1;
            try {
                code = drawScene(dir, spec.substr(0, equals), spec.substr(equals + 1));
            } catch (const std::exception &e) {
                std::cerr << "zener-scenes: " << spec << ": " << e.what() << '\n';
            }
            std::cout << std::flush;
            std::cerr << std::flush;
            _exit(code);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    return 0;
}
