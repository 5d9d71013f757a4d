#pragma once
// TGerador: builds an XML document as one string, tag by tag, in the order a
// writer calls it, and checks every field against its kind, sizes and
// occurrence on the way. Content problems never raise: each broken rule
// becomes one line of ListaDeAlertas (formatted with Opcoes.FormatoAlerta),
// and the caller judges the document by that list. The only exception that
// leaves WriteField is EConvertError for a date or time value that does not
// convert to a date-time.
//
// Alongside the XML it can fill a TXT layout template (LayoutArquivoTXT);
// that side is idle while the template is empty.
#include <string>
#include <string_view>
#include <vector>

#include "framework/xml/XmlValue.h"
#include "framework/xml/XmlValueKind.h"

namespace framework {

class TGerador;

// The text options of TGerador.
class TGeradorOpcoes {
public:
    bool SomenteValidar = false;             // check and alert only, write nothing
    bool RetirarEspacos = true;              // the text filter collapses runs of blanks
    bool RetirarAcentos = true;              // the text filter strips accents
    bool IdentarXML = false;                 // each tag indented on its own line
    int TamanhoIdentacao = 3;                // blanks per indentation level
    bool SuprimirDecimais = false;           // whole decimal values written without decimals
    bool TagVaziaNoFormatoResumido = true;   // an empty required element as <TAG/>
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    char DecimalChar = '.';                  // separator of the decimal kinds

    // The current indentation level; changed only by TGerador.
    int IndentLevel() const { return indentLevel_; }

private:
    friend class TGerador;
    int indentLevel_ = 0;
};

class TGerador {
public:
    std::string ArquivoFormatoXML;            // the XML built so far (the caller clears it)
    std::string ArquivoFormatoTXT;            // the TXT built so far
    std::string IDNivel;                      // upper-case ID of the current TXT record
    std::vector<std::string> ListaDeAlertas;  // one formatted line per alert, never cleared here
    std::vector<std::string> LayoutArquivoTXT;  // TXT template; empty: no TXT output
    TGeradorOpcoes Opcoes;
    std::string Prefixo;                      // kept for the writers; no operation reads it

    // Items each followed by "|", with a leading "|": group tags that begin
    // with an item stay out of the open-tag path of the alerts / take one
    // indentation level less. Set by the writers.
    std::string PathSkipList;
    std::string IndentSkipList;

    // The opening tags of the groups open now, as written into the alerts.
    const std::string& OpenTagPath() const { return openTagPath_; }

    // Adds one line made from Opcoes.FormatoAlerta unless the message is blank.
    void AddAlert(std::string_view id, std::string_view tag, std::string_view description,
                  std::string_view message);

    // Writes "<" + tagText + ">": an opening tag (with its attributes, if any)
    // or a closing one ("/name").
    void WriteGroupTag(std::string_view tagText, std::string_view id = {}, bool indent = true);

    // Formats, checks and writes one element. occurrence: 0 optional, 1 required.
    void WriteField(TXmlValueKind kind, std::string_view id, std::string_view tag, int minSize,
                    int maxSize, int occurrence, const TXmlValue& value,
                    std::string_view description = {}, bool filter = true,
                    std::string_view attribute = {});

    // A CPF element for 1 to 11 digits, a CNPJ element otherwise.
    void WriteCnpjCpfField(std::string_view cnpjId, std::string_view cpfId, std::string_view value,
                           bool required = true, bool pad = true);

    // A CNPJ element of digits for a Brazilian party (country 1058), an empty
    // required one for any other country.
    void WriteCnpjForCountry(std::string_view id, std::string_view cnpj, int country, bool required);

    // Appends the text as it stands: no checks, no escaping, no indentation.
    void AppendRawText(std::string_view text);

    // Ends the TXT output: drops untouched template lines, puts the document
    // ID in place of "^ID^", clears leftover placeholders and record markers.
    void FinishTxtOutput(std::string_view documentId);
    // The text as a filtered field shows it under these options (accents,
    // blanks, line breaks, trimmed; not yet escaped): what is decided on a
    // value before it is written (emptiness, padding) is decided on this.
    std::string CleanText(std::string_view text) const;

private:
    void StartTxtLine(std::string_view id);
    void FillTxtField(std::string_view tag, std::string_view value);
    bool TxtActive() const { return !LayoutArquivoTXT.empty(); }
    std::string Indentation() const;

    std::string openTagPath_;
    std::size_t txtRecordStart_ = 0;  // where the current TXT record begins in ArquivoFormatoTXT
};

// The writer's text filter: accents stripped (stripAccents), & < > " '
// escaped, runs of blanks collapsed (collapseBlanks), line breaks turned into
// ";" (replaceLineBreaks, unless the text is blank), then trimmed.
std::string FilterXmlText(bool collapseBlanks, std::string_view text, bool stripAccents,
                          bool replaceLineBreaks);

// FilterXmlText without the escaping: the text a filtered field shows.
std::string CleanXmlText(bool collapseBlanks, std::string_view text, bool stripAccents,
                         bool replaceLineBreaks);

// "&", "<", ">" and the double quote as entities; a text that is one CDATA
// section stays as it is. For values placed into markup written by hand.
std::string EscapeMarkup(std::string_view text);
// An attribute's value as written between double quotes: "&", "<", ">" and
// the double quote as entities, whatever the text (a CDATA section is no
// markup there), and a tab or line break as a character reference, so that
// it reads back as it is and not as a blank.
std::string EscapeAttribute(std::string_view text);
// A text as one CDATA section (as the authorities write a QR code's
// address), or as it stands, to be escaped, when it holds the section's end
// and so cannot be one.
std::string AsCDataSection(std::string_view text);

// True when the tag text begins with one of the non-empty items of the list
// ("|item|item|"); case-sensitive.
bool TagStartsWithListItem(std::string_view tagText, std::string_view itemList);

// True when the number, written with the decimal places of the decimal kind,
// shows zeros only ("0.00" for 0.004 in vkDecimal2): what a reader reads
// back as 0. Whether a decimal value counts as empty is decided on this.
bool WritesAsZero(TXmlValueKind kind, double number);

// True for 1899-12-30, the empty date-time.
bool IsNullDate(int year, int month, int day);

}  // namespace framework
