#include "TApplication.h"

#include "Host.h"
#include "Invoker.h"
#include "TForm.h"

#include <utility>

TApplication *Application = nullptr;

namespace {

// The lower-case letter of a capital of the Latin and Cyrillic alphabets (Czech among them);
// every other code point as it is.
char32_t toLower(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    const bool evenCapital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenCapital && c % 2 == 0) || (oddCapital && c % 2 == 1))
        return c + 1;
    return c;
}

// The code point that starts at `text[at]`, and its length in bytes; a byte that starts no
// valid UTF-8 sequence stands for itself.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    const std::size_t length = first < 0x80         ? 1
                               : (first >> 5) == 6  ? 2
                               : (first >> 4) == 14 ? 3
                               : (first >> 3) == 30 ? 4
                                                    : 0;
    if (length <= 1 || at + length > text.size())
        return {first, 1};
    char32_t c = first & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) >> 6) != 2)
            return {first, 1};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return {c, length};
}

void encode(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string TApplication::titleFromFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title;
    for (std::size_t at = 0; at < name.size();) {
        const auto [c, length] = decode(name, at);
        if (at == 0 || (length == 1 && c >= 0x80)) // the first as it is; a stray byte as well
            title.append(name.substr(at, length));
        else
            encode(toLower(c), title);
        at += length;
    }
    return title;
}

TApplication::TApplication(std::string_view programPath, ApplicationIcon icon)
    : m_title(titleFromFileName(programPath)), m_icon(std::move(icon))
{
    Application = this;
    setErrorTitle(m_title);
    if (Host *h = host())
        h->setApplication(m_title, m_icon);
}

TApplication::~TApplication()
{
    // Windows go in the reverse order of their creation; no handler runs on the way.
    while (!m_forms.empty())
        m_forms.pop_back();
    TForm::setMainForm(nullptr);
    Application = nullptr;
}

void TApplication::createFormImpl(std::unique_ptr<TForm> form)
{
    TForm *created = form.get();
    m_forms.push_back(std::move(form));
    // The main window is known from its layout on, so that its native window is made as one.
    if (!m_mainForm) {
        m_mainForm = created;
        TForm::setMainForm(created);
    }
    try {
        created->loadLayout();
        if (created->OnCreate)
            created->OnCreate(created);
    } catch (...) {
        // A window that is not whole cannot be used: report it once and end the program.
        reportCurrentException();
        m_creationFailed = true;
    }
}

int TApplication::Run()
{
    if (m_creationFailed)
        return 1;
    if (!m_mainForm)
        return 0;
    m_mainForm->Show();
    if (Host *h = host())
        h->runEventLoop();
    return 0;
}

void TApplication::Terminate()
{
    if (Host *h = host())
        h->quit();
}
