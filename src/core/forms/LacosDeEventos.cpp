#include "core/forms/LacosDeEventos.h"

#include <QApplication>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

struct TickEmCurso {
    QString timer;
    const QWidget* janela = nullptr;
    QStringList admitidas;
    size_t lacos = 0; // loops running when the tick began: the tick's own code runs there
    bool pode = false;
};

std::vector<lacos::Laco> g_lacos;   // innermost last
std::vector<TickEmCurso> g_ticks;   // innermost last
bool g_lacoPrincipal = false;
lacos::Violacao g_regra;
std::function<void(const lacos::Laco&)> g_aoEntrar;

// Event loops Qt runs that nobody marked (a file dialog, a network wait): above everything, for all
// anyone knows.
int LacosSemMarca()
{
    int marcados = 0;
    for (const lacos::Laco& l : g_lacos)
        if (l.lacoQt)
            ++marcados;
    return QThread::currentThread()->loopLevel() - (g_lacoPrincipal ? 1 : 0) - marcados;
}

QString Descreve(const lacos::Laco& l)
{
    switch (l.tipo) {
    case lacos::Tipo::Janela: return QStringLiteral("janela modal: ") + l.nome;
    case lacos::Tipo::Caixa: return QStringLiteral("caixa: ") + l.nome;
    case lacos::Tipo::Bomba: return QStringLiteral("bomba: ") + l.nome;
    }
    return l.nome;
}

void Viola(const QString& timer, const QString& feito)
{
    if (g_regra)
        g_regra(timer, feito, lacos::Abertos());
}

} // namespace

namespace lacos {

Marca::Marca(Tipo tipo, const QString& nome, const QWidget* janela, bool lacoQt)
{
    // A box or a modal window shown by a tick where the tick's window does not wait: nobody may be
    // there to answer it (a run's windows take no input), and the work below it is held meanwhile.
    // A window the tick's own act opened asks in its own loop.
    if (tipo != Tipo::Bomba && !g_ticks.empty()) {
        const TickEmCurso& t = g_ticks.back();
        if (g_lacos.size() == t.lacos && !NoLacoDaJanela(t.janela, t.admitidas))
            Viola(t.timer, (tipo == Tipo::Caixa ? QStringLiteral("mostrou a caixa \"") : QStringLiteral("abriu a janela modal \""))
                               + nome + u'"');
    }
    g_lacos.push_back({tipo, nome, janela, lacoQt});
    static bool dentro = false; // what the test runs here enters loops of its own
    if (g_aoEntrar && !dentro) {
        dentro = true;
        const auto fim = qScopeGuard([] { dentro = false; });
        const auto acao = g_aoEntrar;
        acao(Laco(g_lacos.back()));
    }
}

Marca::~Marca() { g_lacos.pop_back(); }

void DefineLacoPrincipal(bool rodando) { g_lacoPrincipal = rodando; }

bool LacoPrincipal() { return g_lacoPrincipal; }

bool NoLacoDaJanela(const QWidget* janela, const QStringList& admitidas)
{
    if (LacosSemMarca() > 0)
        return false;
    for (auto l = g_lacos.crbegin(); l != g_lacos.crend(); ++l) {
        if (l->tipo == Tipo::Janela && admitidas.contains(l->nome))
            continue;
        return janela && l->tipo == Tipo::Janela && l->janela == janela;
    }
    // Nothing above the top level: where every window waits that does not run a loop of its own.
    return true;
}

QStringList Abertos()
{
    QStringList r;
    if (LacosSemMarca() > 0) {
        const QWidget* modal = QApplication::activeModalWidget();
        r << QStringLiteral("laço de eventos sem marca")
                + (modal ? QStringLiteral(" (janela modal \"") + modal->objectName() + QStringLiteral("\")") : QString());
    }
    for (auto l = g_lacos.crbegin(); l != g_lacos.crend(); ++l)
        r << Descreve(*l);
    return r;
}

Tick::Tick(const QTimer* timer, const QStringList& admitidas)
{
    const auto* dono = timer ? qobject_cast<const QWidget*>(timer->parent()) : nullptr;
    TickEmCurso t{timer ? timer->objectName() : QString(), dono ? dono->window() : nullptr, admitidas, g_lacos.size()};
    m_pode = t.pode = NoLacoDaJanela(t.janela, t.admitidas);
    g_ticks.push_back(std::move(t));
}

Tick::~Tick() { g_ticks.pop_back(); }

Violacao setRegraTimerNoLaco(Violacao aoViolar) { return std::exchange(g_regra, std::move(aoViolar)); }

void ComandoEnviado(const QString& comando)
{
    if (g_ticks.empty() || g_ticks.back().pode)
        return;
    Viola(g_ticks.back().timer, QStringLiteral("enviou \"") + comando + u'"');
}

void ConexaoSubstituida(const QString& qual, const QStringList& admitidas)
{
    if (!g_regra || NoLacoDaJanela(nullptr, admitidas))
        return;
    Viola(g_ticks.empty() ? QString() : g_ticks.back().timer, QStringLiteral("fechou ou substituiu ") + qual);
}

void aoEntrar(std::function<void(const Laco&)> acao) { g_aoEntrar = std::move(acao); }

} // namespace lacos
