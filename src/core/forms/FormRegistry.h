#pragma once
// The form registry: every form is a single instance found by its Name. A form unit registers a
// factory for its name in its .cpp with REGISTRA_FORM(frmNome); screens then reach each other by name
// without including each other:
//
//     auto* f = Forms::get<frmEmpresasEdit>("frmEmpresasEdit");   // loaded instance, or create + load
//     f->DefineAcao(2, id);
//     f->exec();
//     Forms::unload("frmEmpresasEdit");
//
// Names are compared case-sensitively.
#include "core/forms/Form.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

namespace Forms {

using Fabrica = std::function<Form*()>;

// Registers the factory of a form name (normally through REGISTRA_FORM). A later registration of the
// same name replaces the earlier one.
void registra(const QString& nome, Fabrica fabrica);
// Forgets the factory of a form name; a loaded form of that name stays loaded.
void desregistra(const QString& nome);

// The loaded form of this name, or nullptr.
Form* find(const QString& nome);
// The loaded form of this name; when none is loaded, the registered factory creates it and its
// Form_Load runs. nullptr when the name is neither loaded nor registered.
Form* load(const QString& nome);
// Whether a form of this name is loaded.
bool isLoaded(const QString& nome);
// Whether a form of this name can be loaded (registered) or is loaded.
bool exists(const QString& nome);
// Names of every registered form, in alphabetical order.
QStringList registered();
// Unloads the form of this name. True when it is not loaded (any more); false when it refused.
bool unload(const QString& nome);
// Unloads every loaded form whose name is not in `exceto`, newest first. False when any refused
// (those stay loaded).
bool unloadAll(const QStringList& exceto = {});
// Closes every loaded form whose name is not in `exceto`, newest first, as its close box would: an
// editor holding unsaved input asks its question (PerguntaAoFechar), and Cancel keeps it. False when
// any stayed loaded.
bool closeAll(const QStringList& exceto = {});
// Names of the loaded forms, oldest first.
QStringList loaded();

// Adds a form created by hand (a form type without a registered factory) and runs its Form_Load.
void adopt(Form* form);

template <class T>
T* get(const QString& nome)
{
    static_assert(std::is_base_of_v<Form, T>, "Forms::get<T> needs a Form");
    if (Form* f = find(nome))
        return dynamic_cast<T*>(f);
    if (exists(nome))
        return dynamic_cast<T*>(load(nome));
    if constexpr (std::is_default_constructible_v<T>) {
        T* novo = new T();
        adopt(novo);
        return novo;
    }
    return nullptr;
}

// Internal: kept by Form's constructor, destructor and unload.
namespace detail {
void entra(Form* form);
void retira(Form* form);
} // namespace detail

struct Registro {
    Registro(const QString& nome, Fabrica fabrica) { registra(nome, std::move(fabrica)); }
};

} // namespace Forms

// In a form's .cpp: REGISTRA_FORM(frmEmpresasEdit); the class must be default-constructible and
// give its own name to Form's constructor.
#define REGISTRA_FORM(Classe)                                                                          \
    static const ::Forms::Registro registroForm_##Classe(QStringLiteral(#Classe),                      \
                                                          []() -> ::Form* { return new Classe(); })
