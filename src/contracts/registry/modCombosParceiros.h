#pragma once
// Partner companies and currencies of a contract: the support partner (cboSuporte), the two
// commission partners (cboComissao1, cboComissao2) and the currency (cboMoeda), and the lookups that
// turn a stored id back into a list position (also for the model combo and the portal-group combo).
// Partners are companies holding a franchise/partner contract whose model provides support
// (PRESTA_SUPORTE = 1) or receives commission (RECEBE_COMISSAO = 1).
class QWidget;

// A failed read is logged and leaves the entries added so far (`consultou`, as Consultou of
// core/app/modConsulta.h, says so).
void PreencheCboSuporte(QWidget* form, bool* consultou);
void PreencheCboComissao(QWidget* form, bool* consultou);   // both commission combos, identical lists
void PreencheCboMoeda(QWidget* form, bool* consultou);      // "Real" (0) first, then QVR_MOEDAS

// Position of the entry whose item data is the id; 0 for an id of 0 or below, an id not listed or a
// failure (one log line).
int RetornaSuporteIndex(QWidget* form, long id);
int RetornaComissaoIndex(QWidget* form, long id);      // searches cboComissao1
int RetornaModContratoIndex(QWidget* form, long id);   // cboModContrato
int RetornaMoedaIndex(QWidget* form, long id);         // 0 is "Real"
int RetornaGrupoIndex(QWidget* form, long id);         // cboGrupo, from position 1
