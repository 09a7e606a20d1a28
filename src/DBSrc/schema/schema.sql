-- Schema of the company database. The build turns this file and the reference-data files
-- beside it into the template database dat/bak/LumoHolderAnalyzeTools.db; a new company
-- database is a copy of the template and an older one is brought up to it at login.
--
-- Declared types decide how SQLite stores bound texts: codes, certificate and account
-- numbers, phone and postal codes are TEXT so that "000001" stays "000001"; holder ids,
-- file ids, message ids and ranks are INTEGER; share and account counts and ratios are
-- NUMERIC so that they sum, compare ("totalRatio >= 30") and order by value. Dates are
-- TEXT "yyyy-MM-dd" and compare as text. Flags are TEXT "0"/"1".
--
-- Statements end with ";" at the end of a line; the script runner splits on that.

-- Register data ----------------------------------------------------------------------------

CREATE TABLE holdingDetailTable (
    certificateId TEXT,
    accountName TEXT,
    currentAnalyzeDate TEXT,
    stockCode TEXT,
    generalAccount TEXT,
    generalHoldingCount NUMERIC,
    creditAccount TEXT,
    creditHoldingCount NUMERIC,
    totalCount NUMERIC,
    totalRatio NUMERIC,
    periodBigHoldingFlg TEXT,
    executivesPositionName TEXT,
    currentRank INTEGER,
    IDNumber TEXT,
    holderId INTEGER,
    currentRankABUnion INTEGER
);

CREATE TABLE creditDetailTable (
    certificateId TEXT,
    creditAccountName TEXT,
    currentAnalyzeDate TEXT,
    stockCode TEXT,
    creditHoldingCount NUMERIC,
    creditHoldingRatio NUMERIC,
    generalHoldingCount NUMERIC,
    generalHoldingRatio NUMERIC,
    totalCount NUMERIC,
    totalRatio NUMERIC,
    executivesPositionName TEXT,
    currentCreditRank INTEGER,
    IDNumber TEXT,
    creditAccount TEXT,
    currentRank INTEGER,
    periodBigHoldingFlg TEXT,
    holderId INTEGER,
    securitiesCode TEXT,
    securitiesName TEXT
);

CREATE TABLE holdingTotalInfoTable (
    currentAnalyzeDate TEXT,
    stockCode TEXT,
    stockName TEXT,
    naturalPersonAccountCount NUMERIC,
    naturalPersonHoldingCount NUMERIC,
    naturalPersonHoldingRatio NUMERIC,
    organizationAccountCount NUMERIC,
    organizationHoldingCount NUMERIC,
    organizationHoldingRatio NUMERIC,
    totalAccountCount NUMERIC,
    totalCount NUMERIC,
    creditAccountCount NUMERIC,
    creditHoldingCount NUMERIC,
    creditHoldingRatio NUMERIC,
    creditDataExistFlg TEXT,
    bigHoldersHoldingCount NUMERIC,
    bigHoldersHoldingRatio NUMERIC,
    controllingHolderHoldingCount NUMERIC,
    controllingHolderHoldingRatio NUMERIC,
    manageHoldingCount NUMERIC,
    manageHoldingRatio NUMERIC
);

CREATE TABLE analyzeFileTable (
    currentAnalyzeDate TEXT,
    analyzeFileName TEXT,
    stockCode TEXT,
    submitterName TEXT,
    submitTime TEXT,
    creditPeopleCount NUMERIC,
    fileType TEXT,
    syncAnalyzeDate TEXT
);

-- Holder identity and classification -------------------------------------------------------

CREATE TABLE holderInfoTable (
    certificateId TEXT,
    accountName TEXT,
    currentAddress TEXT,
    telephone TEXT,
    postalcode TEXT,
    currentBigHolderFLG TEXT,
    IDNumber TEXT,
    universalAccount TEXT,
    holderId INTEGER,
    regionName TEXT,
    currentAddressChangeFlg TEXT,
    telephoneChangeFlg TEXT,
    postalCodeChangeFlg TEXT,
    regionNameChangeFlg TEXT
);

CREATE TABLE holderRelationshipTable (
    certificateId TEXT,
    accountName TEXT,
    currentAddress TEXT,
    telephone TEXT,
    postalcode TEXT,
    currentBigHolderFLG TEXT,
    IDNumber TEXT,
    universalAccount TEXT,
    holderId INTEGER,
    masterHolderId INTEGER,
    regionName TEXT,
    currentAddressChangeFlg TEXT,
    telephoneChangeFlg TEXT,
    postalCodeChangeFlg TEXT,
    regionNameChangeFlg TEXT
);

CREATE TABLE holderTypeTable (
    certificateId TEXT,
    accountName TEXT,
    holderTypeCode TEXT,
    holderTypeName TEXT,
    holderId INTEGER
);

-- The holdings of a register date summed by holder type and by region with the set of the
-- holding's type codes (summaryKind 1 and 2; 0 marks a date summed completely), read by the
-- overview's statistics. Triggers on the holding, holder-type and holder tables drop what a
-- change makes stale (DBSrc/dbholdingsummary.h); the sums keep the types SUM gave them.
CREATE TABLE holdingSummaryTable (
    stockCode TEXT,
    currentAnalyzeDate TEXT,
    summaryKind INTEGER,
    holderTypeCode TEXT,
    regionName TEXT,
    holderTypeSet TEXT,
    totalCount,
    generalHoldingCount,
    creditHoldingCount,
    holderCount INTEGER
);

-- Reference tables (rewritten from the template at every upgrade) --------------------------

CREATE TABLE holderTypeMst (
    typeCode TEXT NOT NULL,
    typeName TEXT,
    PRIMARY KEY (typeCode)
);

-- No key and no index: readers take the rows in stored order.
CREATE TABLE regionTable (
    regionCode TEXT,
    regionName TEXT,
    regionNameAlias TEXT
);

CREATE TABLE commonCodeTable (
    classifyCode TEXT,
    classifyName TEXT,
    projectCode TEXT,
    projectName TEXT
);

-- User data --------------------------------------------------------------------------------

CREATE TABLE holderGroupMst (
    userId VARCHAR(64) NOT NULL,
    groupId VARCHAR(8) NOT NULL,
    stockCode VARCHAR(64) NOT NULL,
    groupName VARCHAR(256),
    deleteFlg VARCHAR(1),
    PRIMARY KEY (groupId, userId)
);

CREATE TABLE holderGroupDetailTable (
    userId VARCHAR(64) NOT NULL,
    groupId VARCHAR(8) NOT NULL,
    certificateId VARCHAR(64) NOT NULL,
    accountName VARCHAR(256) NOT NULL,
    holderId NUMERIC NOT NULL,
    PRIMARY KEY (certificateId, accountName, userId, groupId)
);

CREATE TABLE wkSelectedHolderDetailTable (
    certificateId TEXT,
    accountName TEXT,
    holderId INTEGER
);

CREATE TABLE focusHolderTable (
    certificateId TEXT,
    accountName TEXT,
    userId TEXT,
    stockCode TEXT,
    focusDateTime TEXT,
    holderId INTEGER
);

CREATE TABLE searchBaseInfoTable (
    id TEXT NOT NULL,
    name TEXT,
    searchBelonged TEXT,
    stockCode TEXT NOT NULL,
    PRIMARY KEY (id, stockCode)
);

CREATE TABLE searchConditionTable (
    id TEXT,
    distinguish TEXT,
    searchCondition TEXT
);

CREATE TABLE holderLabelMT (
    labelCode TEXT NOT NULL,
    labelName TEXT,
    labelFixFlg INTEGER,
    PRIMARY KEY (labelCode)
);

CREATE TABLE holderLabelConditionsTable (
    labelCode TEXT,
    indicatorCode INTEGER,
    compareCode TEXT,
    conditionData NUMERIC
);

CREATE TABLE holderLabelDetailTable (
    stockCode TEXT,
    holderId INTEGER,
    labelCode TEXT
);

CREATE TABLE holderIndicatorDetailTable (
    stockCode TEXT,
    holderId INTEGER,
    zq_ImportedNpers NUMERIC,
    zq_Last_holdYN NUMERIC,
    zq_Appear_Num NUMERIC,
    zq_Cycle_Num NUMERIC,
    zq_DZQ_MostNpers NUMERIC,
    zq_DZQ_LongestDays NUMERIC,
    zq_DZQ_GfAvg NUMERIC,
    zq_DZQ_GfMin NUMERIC,
    zq_DZQ_GfMax NUMERIC,
    bd_DZQ_Cs NUMERIC,
    bd_DZQ_Fs NUMERIC,
    bd_DZQ_Avg_Fs NUMERIC,
    bd_DZQ_Coeff NUMERIC,
    bd_DZQ_Range NUMERIC,
    bd_QZQ_Cs NUMERIC
);

CREATE TABLE filesManageTable (
    userId TEXT NOT NULL,
    fileId INTEGER NOT NULL,
    fileType TEXT,
    fileName TEXT,
    filePath TEXT,
    fileSize NUMERIC,
    fatherFolderId INTEGER,
    importDateTime TEXT,
    updateDateTime TEXT,
    PRIMARY KEY (userId, fileId)
);

-- Data fetched from the online service -----------------------------------------------------

CREATE TABLE holderStockCostInfoTable (
    SECINNERCODE TEXT,
    SECURITYCODE TEXT NOT NULL,
    TRADEDATE TEXT NOT NULL,
    LCLOSE NUMERIC,
    LCLOSEHFQJ NUMERIC,
    NEW NUMERIC,
    NEWHFQJ NUMERIC,
    NEWQFQJ NUMERIC,
    DRCJJJ NUMERIC,
    PRANGE NUMERIC,
    CHG NUMERIC,
    DSCHG NUMERIC,
    LZTS NUMERIC,
    LDTS NUMERIC,
    LXZDF NUMERIC,
    TURNRATE NUMERIC,
    AVVOL5 NUMERIC,
    AVVOL20 NUMERIC,
    FLBL NUMERIC,
    LB NUMERIC,
    JYYRJCJE NUMERIC,
    JYYRJHSL NUMERIC,
    FTWPMAX NUMERIC,
    FTWPMIN NUMERIC,
    HIGH NUMERIC,
    HIGHH NUMERIC,
    LOW NUMERIC,
    LOWH NUMERIC,
    OPEN NUMERIC,
    OPENH NUMERIC,
    PCHG NUMERIC,
    XDFXJZDFH NUMERIC,
    AVPHF5 NUMERIC,
    AVPHF10 NUMERIC,
    AVPHF20 NUMERIC,
    AVPHF30 NUMERIC,
    AVPHF60 NUMERIC,
    AVPHF90 NUMERIC,
    AVPHF120 NUMERIC,
    AVPHF250 NUMERIC,
    AVPHF500 NUMERIC,
    JYYZDFHFQ NUMERIC,
    JEYZDFHFQ NUMERIC,
    JSYZDFHFQ NUMERIC,
    JLYZDFHFQ NUMERIC,
    JYNZDFHFQ NUMERIC,
    JSNZDFHFQ NUMERIC,
    BNZDFHFQ NUMERIC,
    BYZDFHFQ NUMERIC,
    BZZDFHFQ NUMERIC,
    FIZDFHFQ NUMERIC,
    PRIMARY KEY (SECURITYCODE, TRADEDATE)
);

CREATE TABLE tradMtMarginTable (
    TRADEDATE TEXT,
    RZRQYE NUMERIC,
    RZMRE NUMERIC,
    RZYE NUMERIC,
    RQMCL NUMERIC,
    RQYE NUMERIC,
    RQYL NUMERIC,
    RQCHL NUMERIC,
    RZCHE NUMERIC
);

CREATE TABLE sharesChangeTable (
    changeDate TEXT,
    stockCode TEXT,
    changeReasonType TEXT,
    preTotalShare NUMERIC,
    totalShare NUMERIC,
    transferRatio NUMERIC
);

-- One row per looked-up holder: the provisional row (no product yet) is replaced by the
-- service's answer, so the key is the holder's identity.
CREATE TABLE fundProductInfoTable (
    holderId INTEGER NOT NULL,
    accountName TEXT,
    companyName TEXT,
    companyCode TEXT,
    securitycode TEXT,
    securityname TEXT,
    securitytype TEXT,
    fmanager TEXT,
    paramchName TEXT,
    othername TEXT,
    PRIMARY KEY (holderId, accountName)
);

-- Login, account and settings --------------------------------------------------------------

CREATE TABLE systemBaseInfoTable (
    userCode TEXT,
    userName TEXT,
    companyCode TEXT,
    companySimpleName TEXT,
    companyName TEXT,
    totalCount NUMERIC,
    softVersion TEXT,
    accessToken TEXT,
    refreshToken TEXT,
    appUrl TEXT,
    belongsPlate TEXT,
    companyBCode TEXT,
    companyBSimpleName TEXT,
    totalBCount NUMERIC
);

CREATE TABLE manageInfoTable (
    personName TEXT,
    jobName TEXT,
    telephone TEXT,
    email TEXT,
    identityTypeName TEXT
);

CREATE TABLE smsInfoTable (
    smsId INTEGER NOT NULL,
    smsTitle VARCHAR(64),
    smsContents VARCHAR(256),
    smsDateTime TEXT,
    PRIMARY KEY (smsId)
);

CREATE TABLE buriedPointTable (
    clickButtonName TEXT,
    clickTime TEXT
);

CREATE TABLE fileUrlTable (
    fieldName TEXT NOT NULL,
    fieldValue TEXT,
    PRIMARY KEY (fieldName)
);

CREATE TABLE applicationInfoTable (
    fieldName TEXT NOT NULL,
    fieldValue TEXT,
    PRIMARY KEY (fieldName)
);

-- Views: the A and B registers of a pairing date added together ----------------------------

CREATE VIEW holdingDetailTableView AS
SELECT p.syncAnalyzeDate AS currentAnalyzeDate,
       h.certificateId AS certificateId,
       h.accountName AS accountName,
       h.holderId AS holderId,
       h.executivesPositionName AS executivesPositionName,
       h.IDNumber AS IDNumber,
       SUM(IFNULL(NULLIF(h.generalHoldingCount, ''), 0)) AS generalHoldingCount,
       SUM(IFNULL(NULLIF(h.creditHoldingCount, ''), 0)) AS creditHoldingCount,
       SUM(IFNULL(NULLIF(h.totalCount, ''), 0)) AS totalCount,
       h.periodBigHoldingFlg AS periodBigHoldingFlg,
       h.currentRankABUnion AS currentRankABUnion,
       GROUP_CONCAT(DISTINCT h.stockCode) AS stockDistinguish
  FROM (SELECT DISTINCT currentAnalyzeDate, stockCode, syncAnalyzeDate
          FROM analyzeFileTable
         WHERE syncAnalyzeDate IS NOT NULL) p
 INNER JOIN holdingDetailTable h
    ON h.currentAnalyzeDate = p.currentAnalyzeDate
   AND h.stockCode = p.stockCode
 GROUP BY p.syncAnalyzeDate, h.holderId;

CREATE VIEW holdingTotalInfoTableView AS
SELECT p.syncAnalyzeDate AS currentAnalyzeDate,
       SUM(IFNULL(NULLIF(t.naturalPersonAccountCount, ''), 0)) AS naturalPersonAccountCount,
       SUM(IFNULL(NULLIF(t.naturalPersonHoldingCount, ''), 0)) AS naturalPersonHoldingCount,
       SUM(IFNULL(NULLIF(t.organizationAccountCount, ''), 0)) AS organizationAccountCount,
       SUM(IFNULL(NULLIF(t.organizationHoldingCount, ''), 0)) AS organizationHoldingCount,
       SUM(IFNULL(NULLIF(t.totalAccountCount, ''), 0)) AS totalAccountCount,
       SUM(IFNULL(NULLIF(t.totalCount, ''), 0)) AS totalCount,
       SUM(IFNULL(NULLIF(t.creditAccountCount, ''), 0)) AS creditAccountCount,
       SUM(IFNULL(NULLIF(t.creditHoldingCount, ''), 0)) AS creditHoldingCount,
       SUM(IFNULL(NULLIF(t.creditDataExistFlg, ''), 0)) AS creditDataExistFlg,
       SUM(IFNULL(NULLIF(t.bigHoldersHoldingCount, ''), 0)) AS bigHoldersHoldingCount,
       SUM(IFNULL(NULLIF(t.controllingHolderHoldingCount, ''), 0)) AS controllingHolderHoldingCount,
       SUM(IFNULL(NULLIF(t.manageHoldingCount, ''), 0)) AS manageHoldingCount
  FROM (SELECT DISTINCT currentAnalyzeDate, stockCode, syncAnalyzeDate
          FROM analyzeFileTable
         WHERE syncAnalyzeDate IS NOT NULL) p
 INNER JOIN holdingTotalInfoTable t
    ON t.currentAnalyzeDate = p.currentAnalyzeDate
   AND t.stockCode = p.stockCode
 GROUP BY p.syncAnalyzeDate;
