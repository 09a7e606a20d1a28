-- Indexes of the company database, one statement per line: "CREATE INDEX <name> ON <table> (<columns>);",
-- a partial index followed by " WHERE <condition>" before the semicolon.
-- The upgrade reads this file to rebuild the indexes of a table, so keep that form.
-- Names beginning with "index_" form the standard set; names beginning with "idx_" serve the
-- hot paths of the import and the pages (holder identity look-ups, per-holder rows, periods).

CREATE INDEX index_AnalyzeFileTable_fileType ON analyzeFileTable (fileType);
CREATE INDEX index_creditDetailTable_stockCode_Date_holderId ON creditDetailTable (holderId);
CREATE INDEX index_focusHolderTable_holderId ON focusHolderTable (holderId);
CREATE INDEX index_holderGroupDetailTable_holderId ON holderGroupDetailTable (holderId);
CREATE INDEX index_holderInfoTable_Id_Name_universal_Address_regionName ON holderInfoTable (IDNumber, accountName, universalAccount, currentAddress, regionName);
CREATE INDEX index_holderInfoTable_holderId ON holderInfoTable (holderId);
CREATE INDEX index_holderTypeTable_holderId ON holderTypeTable (holderId);
CREATE INDEX index_holdingDetailTable_stockCode_holderId_Date ON holdingDetailTable (holderId);
CREATE INDEX index_holderRelationshipTable_masterHolderId_certificateId_accountName ON holderRelationshipTable (masterHolderId, certificateId, accountName);
CREATE INDEX index_wkSelectedHolderDetailTable_holderId ON wkSelectedHolderDetailTable (holderId);

CREATE INDEX idx_analyzeFileTable_stockCode_date ON analyzeFileTable (stockCode, currentAnalyzeDate);
CREATE INDEX idx_analyzeFileTable_syncAnalyzeDate ON analyzeFileTable (syncAnalyzeDate);
CREATE INDEX idx_holdingDetailTable_stockCode_date_count ON holdingDetailTable (stockCode, currentAnalyzeDate, totalCount);
CREATE INDEX idx_holdingDetailTable_identity ON holdingDetailTable (certificateId, accountName);
CREATE INDEX idx_creditDetailTable_stockCode_date_count ON creditDetailTable (stockCode, currentAnalyzeDate, totalCount);
CREATE INDEX idx_creditDetailTable_identity ON creditDetailTable (certificateId, creditAccountName);
CREATE INDEX idx_holdingTotalInfoTable_stockCode_date ON holdingTotalInfoTable (stockCode, currentAnalyzeDate);
CREATE INDEX idx_holderInfoTable_identity ON holderInfoTable (certificateId, accountName);
CREATE INDEX idx_holderInfoTable_name_address ON holderInfoTable (accountName, currentAddress);
CREATE INDEX idx_holderRelationshipTable_identity ON holderRelationshipTable (certificateId, accountName);
CREATE INDEX idx_holderRelationshipTable_holderId ON holderRelationshipTable (holderId);
CREATE INDEX idx_holderTypeTable_identity ON holderTypeTable (certificateId, accountName);
CREATE INDEX idx_holderLabelDetailTable_stockCode_holderId ON holderLabelDetailTable (stockCode, holderId);
CREATE INDEX idx_holderIndicatorDetailTable_stockCode_holderId ON holderIndicatorDetailTable (stockCode, holderId);
CREATE INDEX idx_holderLabelConditionsTable_labelCode ON holderLabelConditionsTable (labelCode);
CREATE INDEX idx_searchConditionTable_id ON searchConditionTable (id);
CREATE INDEX idx_focusHolderTable_user_stockCode ON focusHolderTable (userId, stockCode);
CREATE INDEX idx_sharesChangeTable_stockCode_date ON sharesChangeTable (stockCode, changeDate);
CREATE INDEX idx_tradMtMarginTable_TRADEDATE ON tradMtMarginTable (TRADEDATE);
CREATE INDEX idx_holdingDetailTable_stockCode_date_rank ON holdingDetailTable (stockCode, currentAnalyzeDate, currentRank);
CREATE INDEX idx_holderTypeTable_identity_code ON holderTypeTable (certificateId, accountName, holderTypeCode);
CREATE INDEX idx_holderInfoTable_holderId_region ON holderInfoTable (holderId, regionName);
-- The controlling-holder accounts of a register date (a handful among its holdings).
CREATE INDEX idx_holdingDetailTable_controlling ON holdingDetailTable (stockCode, currentAnalyzeDate) WHERE periodBigHoldingFlg = '1';
CREATE INDEX idx_holderLabelDetailTable_holderId ON holderLabelDetailTable (holderId);
CREATE INDEX idx_holderIndicatorDetailTable_holderId ON holderIndicatorDetailTable (holderId);
CREATE INDEX idx_holderInfoTable_universalAccount ON holderInfoTable (universalAccount);
CREATE INDEX idx_holdingDetailTable_generalAccount ON holdingDetailTable (generalAccount);
CREATE INDEX idx_holdingDetailTable_creditAccount ON holdingDetailTable (creditAccount);
CREATE INDEX idx_creditDetailTable_creditAccount ON creditDetailTable (creditAccount);
CREATE INDEX idx_creditDetailTable_stockCode_date_credit ON creditDetailTable (stockCode, currentAnalyzeDate, creditHoldingCount);
CREATE INDEX idx_creditDetailTable_stockCode_date_creditRank ON creditDetailTable (stockCode, currentAnalyzeDate, currentCreditRank);
CREATE INDEX idx_holdingDetailTable_stockCode_holderId_date_figures ON holdingDetailTable (stockCode, holderId, currentAnalyzeDate, totalCount, totalRatio, creditHoldingCount);
CREATE INDEX idx_creditDetailTable_stockCode_holderId_date_figures ON creditDetailTable (stockCode, holderId, currentAnalyzeDate, totalCount, totalRatio, creditHoldingCount);
-- The merged A+B ranks of a matched pair with the holder's identity (the A+B overview walks a
-- pair's holders by rank without reading the rows); only matched rows carry a rank.
CREATE INDEX idx_holdingDetailTable_stockCode_date_rankAB ON holdingDetailTable (stockCode, currentAnalyzeDate, currentRankABUnion, holderId, certificateId, accountName) WHERE currentRankABUnion IS NOT NULL;
-- The register file library looks entries up by path and lists one folder at a time.
CREATE INDEX idx_filesManageTable_userId_filePath ON filesManageTable (userId, filePath);
CREATE INDEX idx_filesManageTable_userId_father ON filesManageTable (userId, fatherFolderId);
-- A date's holdings in holder order with their figures. The holder search reads a whole range
-- date after date this way, the two-period comparison reads its two dates in one ordered pass
-- each, and the A+B overview counts a pair's holders by merging these ranges with the holder and
-- type tables (an import adds a date at the end of these indexes).
CREATE INDEX idx_holdingDetailTable_stockCode_date_holderId_figures ON holdingDetailTable (stockCode, currentAnalyzeDate, holderId, totalCount, totalRatio, creditHoldingCount, currentRank, currentRankABUnion);
CREATE INDEX idx_creditDetailTable_stockCode_date_holderId_figures ON creditDetailTable (stockCode, currentAnalyzeDate, holderId, totalCount, totalRatio, creditHoldingCount);
-- A date's accounts in identity order (the A+B overview finds accounts without type rows).
CREATE INDEX idx_holdingDetailTable_stockCode_date_identity ON holdingDetailTable (stockCode, currentAnalyzeDate, certificateId, accountName, currentRankABUnion);
-- The summed holdings of a register date (the overview's statistics).
CREATE INDEX idx_holdingSummaryTable_stockCode_date_kind ON holdingSummaryTable (stockCode, currentAnalyzeDate, summaryKind);
