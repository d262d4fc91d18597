// "Наименование опера&ций": the operation names programmed.
#pragma once

void N71Click();
