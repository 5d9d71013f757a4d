#pragma once
// What every part of the CT-e model is made of: the copy operation, the
// owned collections and the field kinds (see CTeModel.h).
#include "cte/CTeConversions.h"
#include "framework/Assignable.h"
#include "framework/codes/Conversions.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/OwnedList.h"

namespace cte {

using framework::TAssignable;
using rtl::Currency;
using rtl::TDateTime;
using rtl::TOwnedList;

using framework::TUnidMed;
using framework::TzorCSTIcms;
using framework::TzorindIEDest;
using framework::TzorProcessoEmissao;
using framework::TzorteModal;
using framework::TzorteModeloNF;
using framework::TzorteProp;
using framework::TzorteRspSeg;
using framework::TzorteTipoCarroceria;
using framework::TzorteTipoRodado;
using framework::TzorTipoAmbiente;
using framework::TzorTipoEmissao;
using framework::TzorTipoImpressao;
using framework::TzorUnidCarga;
using framework::TzorUnidTransp;

}  // namespace cte
