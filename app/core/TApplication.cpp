#include "TApplication.h"

#include "Host.h"
#include "Invoker.h"
#include "TForm.h"

TApplication *Application = nullptr;

std::string TApplication::titleFromFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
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
    try {
        created->loadLayout();
        if (created->OnCreate)
            created->OnCreate(created);
    } catch (...) {
        // A window that is not whole cannot be used: report it once and end the program.
        reportCurrentException();
        m_creationFailed = true;
        return;
    }
    if (!m_mainForm) {
        m_mainForm = created;
        TForm::setMainForm(created);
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
