/*
 * Holds one document text and its settings. SetDocumento resets the result and normalises the
 * text; Validar normalises again with the current settings, runs the rule picked by TipoDocto,
 * then reports any message through OnMsgErro and, if RaiseExcept is set, an exception. The free
 * helpers build a throwaway validator with default settings and return its message.
 */
#include "framework/codes/Validador.h"

#include "framework/Util.h"
#include "framework/codes/StateRegistration.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace framework {

namespace {

using K = TOrqaValTipoDocto;

// Indexed by the enumerator's position, so this order must follow TOrqaValTipoDocto; an index past
// the end gives "Documento".
constexpr const char* kKindNames[] = {
    "CPF", "CNPJ", "UF", "Inscrição Estadual", "Número de Cheque", "PIS", "CEP", "Número de Cartão",
    "SUFRAMA", "GTIN", "Renavam", "E-Mail", "Carteira Nacional de Habilitação",
};

}  // namespace

std::string DocumentKindName(TOrqaValTipoDocto kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kKindNames) ? kKindNames[index] : "Documento";
}

void TOrqaValidador::SetDocumento(std::string_view text) {
    // Setting the same text again returns early and keeps the previous message and digits.
    if (text == documento_) return;
    documento_ = std::string(text);
    errorMessage_ = MakeNativeText("Função Validar não foi chamada");
    computedDigits_.clear();
    normalizedDocument_ = Normalize(documento_);
}

std::string TOrqaValidador::Normalize(std::string_view text) const {
    if (TipoDocto == K::docEmail) return rtl::Trim(text);
    return NormalizeDocumentText(text, IgnorarChar);
}

TDocumentCheckResult TOrqaValidador::RunRule() {
    const TDocumentCheckOptions options{AjustarTamanho, ExibeDigitoCorreto};
    const std::string& d = normalizedDocument_;
    switch (TipoDocto) {
        case K::docCPF: return CheckCpf(d, options);
        case K::docCNPJ: return CheckCnpj(d, options);
        case K::docUF: return CheckUf(d);
        // The state-registration rule receives the member itself, so left-fills it applies remain
        // in NormalizedDocument. The e-mail rule is given the raw text instead.
        case K::docInscEst: return CheckStateRegistration(normalizedDocument_, Complemento, options);
        case K::docNumCheque: return CheckCheque(d, options);
        case K::docPIS: return CheckPis(d, options);
        case K::docCEP: return CheckCep(d, Complemento, options);
        case K::docCartaoCredito: return CheckPaymentCard(d, options);
        case K::docSuframa: return CheckSuframa(d, options);
        case K::docGTIN: return CheckGtin(d, options);
        case K::docRenavam: return CheckRenavam(d, options);
        case K::docEmail: return CheckEmail(documento_);
        case K::docCNH: return CheckCnh(d);
    }
    return {};
}

bool TOrqaValidador::Validar() {
    errorMessage_.clear();
    // The text is normalised again because TipoDocto or IgnorarChar may have changed since
    // SetDocumento.
    normalizedDocument_ = Normalize(documento_);
    computedDigits_.clear();
    if (normalizedDocument_.empty()) {
        // Example: an empty CPF with PermiteVazio false gets "CPF não pode ser vazio."; with
        // PermiteVazio true it is valid and no rule runs.
        if (!PermiteVazio) errorMessage_ = DocumentKindName(TipoDocto) + " não pode ser vazio.";
    } else {
        TDocumentCheckResult result = RunRule();
        errorMessage_ = MakeNativeText(result.Message);
        computedDigits_ = std::move(result.ComputedDigits);
    }
    if (errorMessage_.empty()) return true;
    // The event fires before any exception, so a handler sees every failure, including those that
    // then raise.
    if (OnMsgErro) OnMsgErro(errorMessage_);
    if (RaiseExcept) throw rtl::Exception(errorMessage_);
    return false;
}

std::string ValidateDocumentText(TOrqaValTipoDocto kind, std::string_view text, std::string_view complement) {
    // A fresh validator keeps RaiseExcept false, so a failure is returned as text rather than
    // thrown.
    TOrqaValidador validator;
    validator.TipoDocto = kind;
    validator.SetDocumento(text);
    validator.SetComplemento(complement);
    validator.Validar();
    return validator.ErrorMessage();
}

std::string ValidateCpfText(std::string_view text) { return ValidateDocumentText(K::docCPF, text); }

std::string ValidateCnpjText(std::string_view text) { return ValidateDocumentText(K::docCNPJ, text); }

std::string ValidateStateRegistration(std::string_view registration, std::string_view uf) {
    return ValidateDocumentText(K::docInscEst, registration, uf);
}

}  // namespace framework
