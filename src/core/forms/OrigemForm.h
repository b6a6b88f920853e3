#pragma once
// OrigemForm: which window opened a picker or a quick-add dialog, so that the dialog knows whose
// call-back receives its answer. The opener passes its code through the dialog's RecebeFormOrigem.
enum OrigemForm : short {
    ofEntregaOP = 0,            // production-order delivery
    ofEntregaOP2 = 1,           // production-order delivery (second entry point)
    ofContratoMonit = 2,        // monitoring contract editor
    ofContratoAnexo = 3,        // annex editor
    ofOrdemServico = 4,         // service-order editor
    ofTrocaGW = 5,              // gateway swap
    ofEmpresasEdit = 6,         // company editor frmEmpresasEdit
    ofEmpresas = 7,             // new-company form frmEmpresas
    ofManutencaoPonto = 8,      // measurement-point maintenance
    ofFaturaOP = 9,             // production-order billing form frmFaturaOP
    ofOrdemProducao = 10,       // production-order editor frmOrdemProducao
};
