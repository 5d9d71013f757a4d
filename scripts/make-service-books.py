#!/usr/bin/env python3
"""Writes the service-address books the program carries inside itself.

    scripts/make-service-books.py [address-list folder]

Each book is the INI text of its rules file (the sections in order, their
"Usar" redirections and the keys kept by hand) with the tax authorities'
published addresses added to every section, taken from the address lists:
one XML file per document model and layout, named <kind>-<layout>-mod<model>.xml
(the folder defaults to ../shared/data/webservices beside the checkout). In
each file an <UF> holds its <sigla> and, per environment (<homologacao>,
<producao>), one element per service whose text is the address.

An address becomes the key <service>_<layout> of the section
<model>_<authority>_<P|H>; the QR-code address is also written under the bare
key URL-QRCode, from the newest layout that has one, because the QR-code
address is looked up without a version. A service that an authority lists
twice keeps its first address; a service without an address is left out.
Replacing an address list and running this script again is all a new list
needs; the books are committed, so building does not need this script.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# model code in the file name -> the model name of the book's sections
MODELS = {"55": "NFe", "65": "NFCe", "57": "CTe", "67": "CTeOS"}

# The authorities' names in the lists -> the names of the book's sections.
AUTHORITIES = {"SVCAN": "SVC-AN", "SVCRS": "SVC-RS", "SVSP": "SVC-SP"}

# The services' names in the lists -> the names the components look up
# (nfe/NFeServices.cpp, cte/CTeConversions.cpp). Names not listed here are
# written as they stand.
SERVICES = {
    "nfe": {
        "NfeDistribuicaoDFe": "NFeDistribuicaoDFe",
        "CscNFCe": "AdministrarCSCNFCe",
        "RecepcaoEPEC": "EventoEPEC",
        "NfeConsultaQR": "URL-QRCode",
    },
    "cte": {
        "CteRecepcao": "CTeRecepcao",
        "CteRetRecepcao": "CTeRetRecepcao",
        "CteCancelamento": "CTeCancelamento",
        "CteInutilizacao": "CTeInutilizacao",
        "CteConsultaProtocolo": "CTeConsultaProtocolo",
        "CteStatusServico": "CTeStatusServico",
        "CteRecepcaoEvento": "RecepcaoEvento",
        "CteRecepcaoOS": "CTeRecepcaoOS",
        "CteRecepcaoSimp": "CTeRecepcaoSimp",
        "QRCode": "URL-QRCode",
    },
}

# Lists that also serve another model: the CT-e OS of layout 3.00 had no list
# of its own, its services answered at the CT-e addresses.
ALSO_FOR = {("cte", "3.00", "CTe"): ["CTeOS"]}

QR_KEY = "URL-QRCode"

ENVIRONMENTS = {"producao": "P", "homologacao": "H"}

BOOKS = [
    # (kind, rules file, book file, resource name)
    ("nfe", "nfe/data/OrqaNFeServicos.rules.ini", "nfe/data/OrqaNFeServicos.ini", "OrqaNFeServicos"),
    ("cte", "cte/data/OrqaCTeServicos.rules.ini", "cte/data/OrqaCTeServicos.ini", "OrqaCTeServicos"),
]

LIST_NAME = re.compile(r"^(nfe|cte)-(\d+\.\d\d)-mod(\d\d)\.xml$")


def fail(message):
    sys.exit("make-service-books: " + message)


def read_rules(path):
    """The rules file's sections in order: [(name, [entry lines])]."""
    sections = []
    with open(os.path.join(ROOT, path), encoding="ascii") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                sections.append((line[1:-1].strip(), []))
            elif not sections:
                fail(f"{path}: entry before the first section: {line}")
            else:
                sections[-1][1].append(line)
    return sections


def read_list(path, kind):
    """The addresses of one list: {(authority, environment): [(service, address)]}."""
    result = {}
    for uf in ET.parse(path).getroot().iter("UF"):
        sigla = (uf.findtext("sigla") or "").strip()
        authority = AUTHORITIES.get(sigla, sigla)
        for environment, letter in ENVIRONMENTS.items():
            group = uf.find(environment)
            if group is None:
                continue
            entries = result.setdefault((authority, letter), [])
            for element in group:
                address = (element.text or "").strip()
                if address:
                    entries.append((SERVICES[kind].get(element.tag, element.tag), address))
    return result


def generated_keys(kind, folder):
    """{section: [key lines]} from every list of the kind, oldest layout first."""
    lists = []
    for name in sorted(os.listdir(folder)):
        match = LIST_NAME.match(name)
        if match and match.group(1) == kind:
            layout, model = match.group(2), MODELS[match.group(3)]
            for each in [model] + ALSO_FOR.get((kind, layout, model), []):
                lists.append((layout, each, os.path.join(folder, name)))
    if not lists:
        fail(f"no {kind} address list in {folder}")
    lists.sort(key=lambda item: float(item[0]))

    keys = {}      # section -> {key: address}, in insertion order
    newest_qr = {}  # section -> the QR-code address of the newest layout
    for layout, model, path in lists:
        for (authority, letter), entries in read_list(path, kind).items():
            section = f"{model}_{authority}_{letter}"
            section_keys = keys.setdefault(section, {})
            for service, address in entries:
                key = f"{service}_{layout}"
                if key in section_keys:
                    if section_keys[key] != address:
                        print(f"make-service-books: {os.path.basename(path)}: {section} lists "
                              f"{service} twice; the first address is kept", file=sys.stderr)
                    continue
                section_keys[key] = address
                if service == QR_KEY:
                    newest_qr[section] = address
    lines = {}
    for section, section_keys in keys.items():
        out = [f"{QR_KEY}={newest_qr[section]}"] if section in newest_qr else []
        out += [f"{key}={address}" for key, address in section_keys.items()]
        lines[section] = out
    return lines


def write_book(kind, rules_path, book_path, resource, folder):
    sections = read_rules(rules_path)
    names = {name.upper() for name, _ in sections}
    generated = generated_keys(kind, folder)
    unknown = sorted(s for s in generated if s.upper() not in names)
    if unknown:
        fail(f"{rules_path} has no section for {', '.join(unknown)}")
    for name, entries in sections:
        for entry in entries:
            key, _, value = entry.partition("=")
            if key.strip().upper() == "USAR" and value.strip().upper() not in names:
                fail(f"{rules_path}: [{name}] uses the missing section {value.strip()}")

    out = [
        f"; The tax authorities' service addresses ({resource}), by document model,",
        "; state or shared authority, and environment: [<model>_<UF>_<P|H>].",
        "; Keys: <service>_<layout version>, or <service> alone; \"Usar\" names the",
        "; section to use for what a section lacks. A section without entries",
        f"; counts as missing. A file named {resource}.ini beside the program",
        "; replaces this book.",
        ";",
        f"; Written by scripts/make-service-books.py from {rules_path}",
        "; and the published address lists; do not edit by hand.",
    ]
    for name, entries in sections:
        out.append("")
        out.append(f"[{name}]")
        out.extend(entries)
        out.extend(generated.get(name, []))
    with open(os.path.join(ROOT, book_path), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "..", "shared", "data", "webservices")
    if not os.path.isdir(folder):
        fail(f"no address-list folder {folder}")
    for kind, rules_path, book_path, resource in BOOKS:
        write_book(kind, rules_path, book_path, resource, folder)


if __name__ == "__main__":
    main()
